#include "tests/app/render/CheckerboardScan.h"

#include <algorithm>
#include <cstddef>

namespace Engine::Testing {

namespace {

enum class Shade : std::uint8_t { Other, Magenta, Black };

// A little slack for the colour conversions between a texture and the frame.
Shade ShadeOf(const std::uint8_t* p) {
  if (p[0] >= 250 && p[1] <= 5 && p[2] >= 250) return Shade::Magenta;
  if (p[0] <= 5 && p[1] <= 5 && p[2] <= 5) return Shade::Black;
  return Shade::Other;
}

struct Run {
  Shade Of = Shade::Other;
  int Start = 0;
  int Length = 0;
};

// Neighbouring cells drawn at a slant or in perspective differ a little; a cell beside one more
// than twice its size is no part of the same board.
bool AlikeLengths(int a, int b) {
  return std::max(a, b) <= 2 * std::min(a, b) + 1;
}

constexpr int MIN_RUNS = 4;
constexpr std::uint8_t IN_ROW = 1;
constexpr std::uint8_t IN_COLUMN = 2;

// Marks, in `mask` (one entry per pixel of the line, `stride` apart), the stretches of `line`
// that alternate between magenta and black runs of like lengths at least MIN_RUNS times.
void ScanLine(const std::vector<Shade>& line, std::vector<Run>& runs, std::uint8_t* mask, std::size_t stride,
              std::uint8_t bit) {
  runs.clear();
  const int n = static_cast<int>(line.size());
  for (int i = 0; i < n;) {
    int j = i;
    while (j < n && line[static_cast<std::size_t>(j)] == line[static_cast<std::size_t>(i)]) ++j;
    runs.push_back({line[static_cast<std::size_t>(i)], i, j - i});
    i = j;
  }
  // Runs are maximal, so neighbouring coloured runs always alternate between the two colours.
  auto usable = [](const Run& r) { return r.Of != Shade::Other && r.Length <= MAX_CELL; };
  for (std::size_t first = 0; first < runs.size();) {
    if (!usable(runs[first])) {
      ++first;
      continue;
    }
    std::size_t last = first;
    while (last + 1 < runs.size() && usable(runs[last + 1]) && AlikeLengths(runs[last].Length, runs[last + 1].Length))
      ++last;
    if (last - first + 1 >= static_cast<std::size_t>(MIN_RUNS)) {
      const int end = runs[last].Start + runs[last].Length;
      for (int x = runs[first].Start; x < end; ++x) mask[static_cast<std::size_t>(x) * stride] |= bit;
    }
    first = last + 1;
  }
}

}  // namespace

std::string PixelBox::Describe() const {
  return "x " + std::to_string(Left) + ".." + std::to_string(Right) + ", y " + std::to_string(Top) + ".." +
         std::to_string(Bottom) + " (" + std::to_string(Width()) + " x " + std::to_string(Height()) +
         " px, from the top left)";
}

std::vector<PixelBox> FindCheckerboards(std::span<const std::uint8_t> rgba, int width, int height) {
  std::vector<PixelBox> found;
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return found;
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<Shade> shades(w * h);
  for (std::size_t i = 0; i < w * h; ++i) shades[i] = ShadeOf(&rgba[i * 4]);

  std::vector<std::uint8_t> mask(w * h, 0);
  std::vector<Shade> line;
  std::vector<Run> runs;
  for (std::size_t y = 0; y < h; ++y) {
    line.assign(shades.begin() + static_cast<std::ptrdiff_t>(y * w),
                shades.begin() + static_cast<std::ptrdiff_t>((y + 1) * w));
    ScanLine(line, runs, &mask[y * w], 1, IN_ROW);
  }
  line.resize(h);
  for (std::size_t x = 0; x < w; ++x) {
    for (std::size_t y = 0; y < h; ++y) line[y] = shades[y * w + x];
    ScanLine(line, runs, &mask[x], w, IN_COLUMN);
  }

  // Pixels on a board in both directions, gathered per tile; touching tiles are one region.
  constexpr int TILE = 16;
  const int tilesX = (width + TILE - 1) / TILE, tilesY = (height + TILE - 1) / TILE;
  struct Tile {
    int Count = 0;
    PixelBox Box{};
  };
  std::vector<Tile> tiles(static_cast<std::size_t>(tilesX) * tilesY);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (mask[static_cast<std::size_t>(y) * w + x] != (IN_ROW | IN_COLUMN)) continue;
      Tile& t = tiles[static_cast<std::size_t>(y / TILE) * tilesX + x / TILE];
      if (t.Count++ == 0) t.Box = {x, y, x, y};
      t.Box = {std::min(t.Box.Left, x), std::min(t.Box.Top, y), std::max(t.Box.Right, x), std::max(t.Box.Bottom, y)};
    }
  constexpr int MIN_PIXELS = 16;
  std::vector<bool> seen(tiles.size(), false);
  std::vector<int> pending;
  for (int start = 0; start < static_cast<int>(tiles.size()); ++start) {
    if (seen[static_cast<std::size_t>(start)] || tiles[static_cast<std::size_t>(start)].Count == 0) continue;
    PixelBox box = tiles[static_cast<std::size_t>(start)].Box;
    int count = 0;
    pending.assign(1, start);
    seen[static_cast<std::size_t>(start)] = true;
    while (!pending.empty()) {
      const int at = pending.back();
      pending.pop_back();
      const Tile& t = tiles[static_cast<std::size_t>(at)];
      count += t.Count;
      box = {std::min(box.Left, t.Box.Left), std::min(box.Top, t.Box.Top), std::max(box.Right, t.Box.Right),
             std::max(box.Bottom, t.Box.Bottom)};
      const int tx = at % tilesX, ty = at / tilesX;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = tx + dx, ny = ty + dy;
          if (nx < 0 || ny < 0 || nx >= tilesX || ny >= tilesY) continue;
          const auto next = static_cast<std::size_t>(ny) * tilesX + nx;
          if (seen[next] || tiles[next].Count == 0) continue;
          seen[next] = true;
          pending.push_back(static_cast<int>(next));
        }
    }
    if (count >= MIN_PIXELS) found.push_back(box);
  }
  std::sort(found.begin(), found.end(),
            [](const PixelBox& a, const PixelBox& b) { return a.Width() * a.Height() > b.Width() * b.Height(); });
  return found;
}

}  // namespace Engine::Testing
