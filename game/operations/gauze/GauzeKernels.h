#pragma once
// The "Gauze" kernel set: the painted blood mask of the gauze operation.
//
// The mask is an RGBA texture whose alpha is the blood left on a texel (255 bloody, 0 clean).
//   InitTexture  textures "MainTexture", "SourceTexture"; int "Init": 0 copies the source mask
//                into the main texture, 1 writes it fully cleared (the source colour, alpha 0).
//   Paint        textures "MainTexture", "SourceTexture"; vector "PixelToPaint" (texel x, texel y
//                with y up from the bottom row, as texture coordinates map to texels), float
//                "SuctionSpeed" (alpha removed per dispatch, 0..1 of full), int "PaintRadius"
//                (texels): lowers the alpha of the texels whose centre lies within the radius.
//                The brush is clipped to the texture.
//   GetProgress  textures "MainTexture"; buffers "FillingPixelsCount": element 0 gains 10 for
//                every fully cleared texel.
// All use 8 × 8 × 1 thread groups. Dispatch ceil(size / 8) groups so that the last, partial
// row and column of groups covers the texture to its edge (the kernels clip to the texture).

#include "engine/compute/KernelSet.h"

inline constexpr const char* GAUZE_KERNEL_SET = "Gauze";
// Units GetProgress adds per cleared texel.
inline constexpr int CLEARED_TEXEL_UNITS = 10;

// Registers the "Gauze" set once; later calls do nothing and return true.
bool RegisterGauzeKernels(Engine::Compute::KernelRegistry& registry);
