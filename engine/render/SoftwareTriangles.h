#pragma once
// Textured and flat-colour triangles blended straight into a 32-bit pixel buffer without an alpha
// channel: how off-screen frames draw their perspective pictures (the floor, the table, the
// patient). SDL's software renderer sends every blended or tinted textured triangle through a
// per-pixel generic path and needs each picture copied into a texture of its own first; this reads
// the picture's RGBA bytes where they lie and fills whole spans.
//
// Conventions are those of SDL's renderer, so either may draw a frame's triangles: positions in
// pixels with y down and pixel centres at +0.5; texture coordinates in [0, 1] with v from the top,
// spanning texels 0 to size - 1, interpolated affinely in screen space and sampled nearest; colours are straight (not
// premultiplied) RGBA bytes, the texel times the vertex colour, blended over the target.

#include <cstdint>

namespace Engine {

struct RasterTarget {
  std::uint8_t* Pixels = nullptr;
  int Pitch = 0;  // bytes from one row to the next
  int Width = 0, Height = 0;
  int RShift = 16, GShift = 8, BShift = 0;  // where each channel's byte sits in a pixel
  // Only pixels with ClipX0 <= x < ClipX1 and ClipY0 <= y < ClipY1 are drawn (cut to the buffer).
  int ClipX0 = 0, ClipY0 = 0, ClipX1 = 0, ClipY1 = 0;
};

struct RasterPicture {
  const std::uint8_t* Rgba = nullptr;  // rows from the top; null draws the vertex colours alone
  int Width = 0, Height = 0;
};

// Draws the triangles `indices` (three per triangle, each below the vertex count) of the vertices
// `xy` (two floats each), `uv` (two floats each) and `colors` (four bytes each). A pixel whose
// centre lies on an edge shared by two triangles is drawn by exactly one of them (the one for
// which that edge is a top or left edge), so a mesh draws every pixel once. Triangles of no area
// and non-finite positions draw nothing.
void RasteriseTriangles(const RasterTarget& target, const RasterPicture& picture, const float* xy, const float* uv,
                        const std::uint8_t* colors, const int* indices, int indexCount);

}  // namespace Engine
