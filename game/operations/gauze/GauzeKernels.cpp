#include "game/operations/gauze/GauzeKernels.h"

#include <algorithm>
#include <cmath>
namespace {

using Engine::Compute::KernelDefinition;
using Engine::Compute::KernelGroup;
using Engine::Compute::Rgba8;
using Engine::Compute::TextureAccess;

// Slots, in the order of the declarations below.
constexpr int MAIN = 0, SOURCE = 1;
constexpr int INIT_VALUE = 0;
constexpr int PAINT_PIXEL = 0, PAINT_SPEED = 1, PAINT_RADIUS = 2;
constexpr int COUNT_BUFFER = 0;

void InitTexture(KernelGroup& group) {
  const TextureAccess main = group.Texture(MAIN);
  const TextureAccess source = group.Texture(SOURCE);
  const bool cleared = group.Int(INIT_VALUE) != 0;
  main.ForEachOwnPixel([&](int x, int y, Rgba8& pixel) {
    Rgba8 value = source.Read(x, y);
    if (cleared) value.A = 0;
    pixel = value;
  });
}

void Paint(KernelGroup& group) {
  const TextureAccess main = group.Texture(MAIN);
  const Engine::Vec4 target = group.Vector(PAINT_PIXEL);
  const int radius = std::max(0, group.Int(PAINT_RADIUS));
  const float speed = std::clamp(group.Float(PAINT_SPEED), 0.0f, 1.0f);
  const int step = std::max(1, static_cast<int>(std::lround(speed * 255.0f)));
  // Brush centre in storage rows (row 0 at the top); the texel's centre.
  const float cx = target.x + 0.5f;
  const float cy = static_cast<float>(main.Height() - 1) - target.y + 0.5f;
  // Groups away from the brush's square have nothing to do.
  const float x0 = static_cast<float>(group.GroupId.X * group.GroupSize.X);
  const float y0 = static_cast<float>(group.GroupId.Y * group.GroupSize.Y);
  const auto r = static_cast<float>(radius);
  if (x0 > cx + r || x0 + static_cast<float>(group.GroupSize.X) < cx - r || y0 > cy + r ||
      y0 + static_cast<float>(group.GroupSize.Y) < cy - r)
    return;
  const float radiusSquared = r * r;
  main.ForEachOwnPixel([&](int x, int y, Rgba8& pixel) {
    const float dx = static_cast<float>(x) + 0.5f - cx;
    const float dy = static_cast<float>(y) + 0.5f - cy;
    if (pixel.A == 0 || dx * dx + dy * dy > radiusSquared) return false;
    pixel.A = static_cast<std::uint8_t>(std::max(0, pixel.A - step));
    return true;
  });
}

void GetProgress(KernelGroup& group) {
  const TextureAccess main = group.Texture(MAIN);
  std::int32_t cleared = 0;
  main.ReadEachOwnRow([&](int, int, std::span<const Rgba8> row) {
    for (const Rgba8& pixel : row) cleared += pixel.A == 0 ? 1 : 0;
  });
  if (cleared != 0) group.Buffer(COUNT_BUFFER).Add(0, cleared * CLEARED_TEXEL_UNITS);
}

}  // namespace

bool RegisterGauzeKernels(Engine::Compute::KernelRegistry& registry) {
  if (registry.Find(GAUZE_KERNEL_SET)) return true;
  Engine::Compute::KernelSet set(GAUZE_KERNEL_SET);
  set.Add({.Name = "GetProgress",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {"FillingPixelsCount"},
           .Textures = {"MainTexture"},
           .GroupRuns = true,
           .Values = {},
           .Run = GetProgress});
  // One group per call: the brush skips the groups it misses, and the dirty area stays tight.
  set.Add({.Name = "Paint",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {},
           .Textures = {"MainTexture", "SourceTexture"},
           .Values = {"PixelToPaint", "SuctionSpeed", "PaintRadius"},
           .Run = Paint});
  set.Add({.Name = "InitTexture",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {},
           .Textures = {"MainTexture", "SourceTexture"},
           .GroupRuns = true,
           .Values = {"Init"},
           .Run = InitTexture});
  return registry.Register(std::move(set));
}
