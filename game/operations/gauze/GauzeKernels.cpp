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
  // Brush centre in storage rows (row 0 at the top): the texel's centre.
  const float cx = target.x + 0.5f;
  const float cy = static_cast<float>(main.Height() - 1) - target.y + 0.5f;
  const auto r = static_cast<float>(radius);
  // Runs of groups away from the brush's square have nothing to do.
  const auto x0 = static_cast<float>(group.GroupId.X * group.GroupSize.X);
  const auto y0 = static_cast<float>(group.GroupId.Y * group.GroupSize.Y);
  const auto width = static_cast<float>(group.GroupSize.X * group.GroupRun);
  if (x0 > cx + r || x0 + width < cx - r || y0 > cy + r || y0 + static_cast<float>(group.GroupSize.Y) < cy - r) return;
  const float radiusSquared = r * r;
  const auto lowered = static_cast<std::uint8_t>(std::min(step, 255));
  main.ForEachOwnRow([&](int y, int rowX0, std::span<Rgba8> row) {
    // The texels whose centre lies within the radius form one stretch of the row, its chord.
    const float dy = static_cast<float>(y) + 0.5f - cy;
    if (dy * dy > radiusSquared) return false;
    const float half = std::sqrt(radiusSquared - dy * dy);
    const int first = std::max(rowX0, static_cast<int>(std::ceil(cx - half - 0.5f)));
    const int last = std::min(rowX0 + static_cast<int>(row.size()) - 1, static_cast<int>(std::floor(cx + half - 0.5f)));
    if (first > last) return false;
    // Branch-free, so the stretch becomes vector code.
    for (Rgba8& pixel :
         row.subspan(static_cast<std::size_t>(first - rowX0), static_cast<std::size_t>(last - first + 1)))
      pixel.A = pixel.A > lowered ? static_cast<std::uint8_t>(pixel.A - lowered) : std::uint8_t{0};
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
  // Runs of groups per call: the brush skips the runs it misses at the cost of one call each.
  set.Add({.Name = "Paint",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {},
           .Textures = {"MainTexture", "SourceTexture"},
           .GroupRuns = true,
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
