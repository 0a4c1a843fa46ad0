/*
 * Implements four small compute kernels and registers them as one set. A kernel fetches its
 * textures, buffers and values from the KernelGroup by slot number, and those numbers must match
 * the order of the names in the registration at the bottom. Fill, Circle and Pattern write the
 * pixels their group owns; CountAbove only reads pixels and adds its totals to a buffer.
 */
#include "engine/compute/SampleKernels.h"

#include <algorithm>
#include <cmath>

namespace Engine::Compute {
namespace {

std::uint8_t ToChannel(float value) {
  // The clamp keeps ordinary numbers within 0..255 before the narrowing cast, so 1.2 gives 255
  // instead of wrapping. Halves round away from zero: 0.5 becomes 127.5, then 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Slots of the sample kernels' resources and values (their order in the declarations below).
constexpr int RESULT = 0, SOURCE = 0, COUNT = 0;
constexpr int FILL_COLOR = 0;
// Vectors and floats share one numbering in Values, so the radius is slot 1 although it is the
// only float.
constexpr int CIRCLE_CENTER = 0, CIRCLE_RADIUS = 1, CIRCLE_COLOR = 2;
constexpr int PATTERN_SEED = 0;
constexpr int COUNT_THRESHOLD = 0;

// Unsigned arithmetic wraps by definition, so large inputs are fine. Without the offset on y,
// pixel (0, 0) with seed 0 would hash to 0. The shifts carry high bits down, which matters because
// Pattern keeps only the low 24 bits.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

void Fill(KernelGroup& group) {
  TextureAccess result = group.Texture(RESULT);
  Rgba8 color = ToRgba8(group.Vector(FILL_COLOR));
  result.FillOwnPixels(color);
}

void Circle(KernelGroup& group) {
  TextureAccess result = group.Texture(RESULT);
  Vec4 center = group.Vector(CIRCLE_CENTER);
  float radius = group.Float(CIRCLE_RADIUS);
  Rgba8 color = ToRgba8(group.Vector(CIRCLE_COLOR));
  const float radiusSquared = radius * radius;
  result.ForEachOwnPixel([&](int x, int y, Rgba8& pixel) {
    const float dx = static_cast<float>(x) + 0.5f - center.x;
    const float dy = static_cast<float>(y) + 0.5f - center.y;
    // Comparing squares avoids a root. With centre (4, 4) and radius 1, pixel (3, 3) gives 0.25 +
    // 0.25 = 0.5 and is coloured; pixel (5, 4) gives 2.25 + 0.25 = 2.5 and stays as it was.
    if (dx * dx + dy * dy > radiusSquared) return false;
    pixel = color;
    return true;
  });
}

void Pattern(KernelGroup& group) {
  TextureAccess result = group.Texture(RESULT);
  auto seed = static_cast<std::uint32_t>(group.Int(PATTERN_SEED));
  result.ForEachOwnPixel([seed](int x, int y, Rgba8& pixel) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
    pixel =
        Rgba8{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16), 255};
  });
}

void CountAbove(KernelGroup& group) {
  TextureAccess source = group.Texture(SOURCE);
  BufferAccess count = group.Buffer(COUNT);
  int threshold = group.Int(COUNT_THRESHOLD);
  // Sum within the group first: one add per group instead of one per pixel (and the adds are
  // summed per worker, so the groups do not fight over the counter).
  std::int32_t above = 0;
  std::int32_t redSum = 0;
  source.ReadEachOwnRow([&](int, int, std::span<const Rgba8> row) {
    // Branch-free, so the row becomes vector code.
    for (const Rgba8& pixel : row) {
      const int red = pixel.R;
      // Strictly above: with threshold 100, reds of 100, 101 and 200 give a count of 2 and a sum
      // of 301.
      const bool over = red > threshold;
      above += over ? 1 : 0;
      redSum += over ? red : 0;
    }
  });
  // The test is on the count, not the sum: under a negative threshold black pixels count while
  // adding 0 to the sum.
  if (above != 0) {
    count.Add(0, above);
    count.Add(1, redSum);
  }
}

}  // namespace

Rgba8 ToRgba8(const Vec4& color) {
  return {ToChannel(color.x), ToChannel(color.y), ToChannel(color.z), ToChannel(color.w)};
}

bool RegisterSampleKernels(KernelRegistry& registry) {
  KernelSet set(SAMPLE_KERNEL_SET);
  set.Add({.Name = "Fill",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {},
           .Textures = {"Result"},
           .GroupRuns = true,
           .Values = {"Color"},
           .Run = Fill});
  // Circle stays one group per call: it writes few pixels, and its dirty area stays exact.
  set.Add({.Name = "Circle",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {},
           .Textures = {"Result"},
           .Values = {"Center", "Radius", "Color"},
           .Run = Circle});
  set.Add({.Name = "Pattern",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {},
           .Textures = {"Result"},
           .GroupRuns = true,
           .Values = {"Seed"},
           .Run = Pattern});
  // Buffers and textures are numbered separately, which is why COUNT and SOURCE can both be 0.
  set.Add({.Name = "CountAbove",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {"Count"},
           .Textures = {"Source"},
           .GroupRuns = true,
           .Values = {"Threshold"},
           .Run = CountAbove});
  return registry.Register(std::move(set));
}

}  // namespace Engine::Compute
