#pragma once
// The "Sample" kernel set: small kernels that show how a set is written and that the tests and
// benchmarks dispatch.
//
//   Fill        textures "Result"; vector "Color" (0..1 per channel): every pixel takes the colour.
//   Circle      textures "Result"; vector "Center" (pixel x, y), float "Radius" (pixels), vector
//               "Color": pixels whose centre lies within the radius take the colour.
//   Pattern     textures "Result"; int "Seed": each pixel gets a hash of its position and the seed.
//   CountAbove  textures "Source"; buffers "Count"; int "Threshold": element 0 gains 1 for every
//               pixel whose red channel is above the threshold, element 1 gains that red value.
// All use 8 × 8 × 1 thread groups; a texture size that is not a multiple of 8 leaves the
// remainder outside a dispatch of size / 8 groups, as on a GPU.

#include "engine/compute/KernelSet.h"

namespace Engine::Compute {

inline constexpr const char* SAMPLE_KERNEL_SET = "Sample";

// Registers the "Sample" set; false (error logged) when it is already registered.
bool RegisterSampleKernels(KernelRegistry& registry);

// The colour a kernel writes for a 0..1 vector: each channel rounded to the nearest of 0..255.
[[nodiscard]] Rgba8 ToRgba8(const Vec4& color);

}  // namespace Engine::Compute
