#pragma once
// Finds the engine's missing-picture checkerboard in a drawn frame. A picture that cannot be read
// is drawn as square cells of pure magenta (255, 0, 255) and black alternating in both directions
// (Texture::MakePlaceholder, and the placeholder of a picture that fails to decode at its first
// use). The off-screen renderer samples the nearest texel and the placeholder is opaque, so drawn
// untinted its cells keep those exact colours, whatever the scale.
//
// A region counts only where both a row and a column of the frame cross at least four
// alternating magenta and black runs of like lengths: pink or purple art, a magenta shape with a
// black outline, or stripes of the two colours are no checkerboard.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::Testing {

// A rectangle of the frame in pixels, rows counted from the top; Right and Bottom are inclusive.
struct PixelBox {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  [[nodiscard]] int Width() const { return Right - Left + 1; }
  [[nodiscard]] int Height() const { return Bottom - Top + 1; }
  [[nodiscard]] std::string Describe() const;
};

// The checkerboard regions of an RGBA frame (rows from the top), largest first; empty when there
// is none. Cells of one to MAX_CELL pixels are found (a placeholder drawn smaller than its
// texels still alternates, if less regularly).
[[nodiscard]] std::vector<PixelBox> FindCheckerboards(std::span<const std::uint8_t> rgba, int width, int height);

inline constexpr int MAX_CELL = 256;

}  // namespace Engine::Testing
