#include "engine/compute/SampleKernels.h"

#include <algorithm>
#include <cmath>

namespace Engine::Compute {
namespace {

std::uint8_t ToChannel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

void Fill(KernelGroup& group) {
  TextureAccess result = group.Texture("Result");
  Rgba8 color = ToRgba8(group.Vector("Color"));
  result.ForEachOwnPixel([color](int, int, Rgba8& pixel) { pixel = color; });
}

void Circle(KernelGroup& group) {
  TextureAccess result = group.Texture("Result");
  Vec4 center = group.Vector("Center");
  float radius = group.Float("Radius");
  Rgba8 color = ToRgba8(group.Vector("Color"));
  const float radiusSquared = radius * radius;
  result.ForEachOwnPixel([&](int x, int y, Rgba8& pixel) {
    const float dx = static_cast<float>(x) + 0.5f - center.x;
    const float dy = static_cast<float>(y) + 0.5f - center.y;
    if (dx * dx + dy * dy > radiusSquared) return false;
    pixel = color;
    return true;
  });
}

void Pattern(KernelGroup& group) {
  TextureAccess result = group.Texture("Result");
  auto seed = static_cast<std::uint32_t>(group.Int("Seed"));
  result.ForEachOwnPixel([seed](int x, int y, Rgba8& pixel) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
    pixel = Rgba8{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16), 255};
  });
}

void CountAbove(KernelGroup& group) {
  TextureAccess source = group.Texture("Source");
  BufferAccess count = group.Buffer("Count");
  int threshold = group.Int("Threshold");
  // Sum within the group first: one atomic add per group instead of one per pixel.
  std::int32_t above = 0;
  std::int32_t redSum = 0;
  source.ReadEachOwnPixel([&](int, int, const Rgba8& pixel) {
    const int red = pixel.R;
    if (red > threshold) {
      ++above;
      redSum += red;
    }
  });
  if (above != 0) {
    count.AtomicAdd(0, above);
    count.AtomicAdd(1, redSum);
  }
}

}  // namespace

Rgba8 ToRgba8(const Vec4& color) { return {ToChannel(color.x), ToChannel(color.y), ToChannel(color.z), ToChannel(color.w)}; }

bool RegisterSampleKernels(KernelRegistry& registry) {
  KernelSet set(SAMPLE_KERNEL_SET);
  set.Add({.Name = "Fill", .ThreadGroupSize = {8, 8, 1}, .Buffers = {}, .Textures = {"Result"}, .Run = Fill});
  set.Add({.Name = "Circle", .ThreadGroupSize = {8, 8, 1}, .Buffers = {}, .Textures = {"Result"}, .Run = Circle});
  set.Add({.Name = "Pattern", .ThreadGroupSize = {8, 8, 1}, .Buffers = {}, .Textures = {"Result"}, .Run = Pattern});
  set.Add({.Name = "CountAbove", .ThreadGroupSize = {8, 8, 1}, .Buffers = {"Count"}, .Textures = {"Source"}, .Run = CountAbove});
  return registry.Register(std::move(set));
}

}  // namespace Engine::Compute
