#include "engine/render/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// Vertex positions are snapped to sixteenths of a pixel; coverage is then exact integer arithmetic.
constexpr int SUBPIXELS = 16;
// Texel coordinates step along a span in 16.16 fixed point.
constexpr double FIXED_ONE = 65536.0;
// Positions beyond this many pixels from the origin are not drawn (they would overflow the
// fixed-point coverage); nothing on a target of at most 8192 pixels is lost.
constexpr float POSITION_LIMIT = 1 << 20;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

// x * y / 255, rounded, for bytes.
inline std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// An edge's function in subpixel units, positive inside: E = A·X + B·Y + C. `Bias` is 0 for a top
// or left edge (a centre on it is inside) and 1 otherwise.
struct Edge {
  std::int64_t A = 0, B = 0, C = 0;
  std::int64_t Bias = 0;
};

Edge MakeEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  Edge e;
  e.A = y1 - y0;
  e.B = -(x1 - x0);
  e.C = -x0 * e.A - y0 * e.B;
  // Inside is where E grows: to the right of a left edge (A > 0), below a top edge (A = 0, B > 0).
  const bool topLeft = e.A > 0 || (e.A == 0 && e.B > 0);
  e.Bias = topLeft ? 0 : 1;
  return e;
}

// An attribute's plane over the screen: f(x, y) = F0 + Dx·(x - X0) + Dy·(y - Y0).
struct Plane {
  double F0 = 0, Dx = 0, Dy = 0;
};

Plane MakePlane(const double* px, const double* py, double f0, double f1, double f2, double det) {
  Plane p;
  p.F0 = f0;
  p.Dx = ((f1 - f0) * (py[2] - py[0]) - (f2 - f0) * (py[1] - py[0])) / det;
  p.Dy = ((f2 - f0) * (px[1] - px[0]) - (f1 - f0) * (px[2] - px[0])) / det;
  return p;
}

struct Pixel {
  std::uint32_t R, G, B, A;
};

// Blends a straight-alpha colour over one target pixel (inlined: it is the inner loop's body).
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]]
#endif
inline void
BlendOver(std::uint8_t* at, const Pixel& s, const RasterTarget& t) {
  if (s.A == 0) return;
  std::uint32_t out;
  if (s.A == 255) {
    out = (s.R << t.RShift) | (s.G << t.GShift) | (s.B << t.BShift);
  } else {
    std::uint32_t d;
    std::memcpy(&d, at, 4);
    const std::uint32_t keep = 255 - s.A;
    const std::uint32_t r = MulDiv255(s.R, s.A) + MulDiv255((d >> t.RShift) & 0xff, keep);
    const std::uint32_t g = MulDiv255(s.G, s.A) + MulDiv255((d >> t.GShift) & 0xff, keep);
    const std::uint32_t b = MulDiv255(s.B, s.A) + MulDiv255((d >> t.BShift) & 0xff, keep);
    out = (std::min(r, 255u) << t.RShift) | (std::min(g, 255u) << t.GShift) | (std::min(b, 255u) << t.BShift);
  }
  std::memcpy(at, &out, 4);
}

void DrawTriangle(const RasterTarget& t, const RasterPicture& pic, const float* xy, const float* uv,
                  const std::uint8_t* colors, const int* corner) {
  double px[3], py[3];
  std::int64_t sx[3], sy[3];
  for (int k = 0; k < 3; ++k) {
    const float x = xy[static_cast<std::size_t>(corner[k]) * 2], y = xy[static_cast<std::size_t>(corner[k]) * 2 + 1];
    if (!(std::fabs(x) < POSITION_LIMIT) || !(std::fabs(y) < POSITION_LIMIT)) return;
    sx[k] = std::llround(static_cast<double>(x) * SUBPIXELS);
    sy[k] = std::llround(static_cast<double>(y) * SUBPIXELS);
  }
  int order[3] = {corner[0], corner[1], corner[2]};
  // With corners 0, 1, 2 anticlockwise on screen (y down) every edge function is positive inside.
  std::int64_t area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
  if (area == 0) return;
  if (area > 0) {
    std::swap(sx[1], sx[2]);
    std::swap(sy[1], sy[2]);
    std::swap(order[1], order[2]);
  }
  for (int k = 0; k < 3; ++k) {
    px[k] = static_cast<double>(sx[k]) / SUBPIXELS;
    py[k] = static_cast<double>(sy[k]) / SUBPIXELS;
  }
  const Edge edges[3] = {MakeEdge(sx[0], sy[0], sx[1], sy[1]), MakeEdge(sx[1], sy[1], sx[2], sy[2]),
                         MakeEdge(sx[2], sy[2], sx[0], sy[0])};

  // Rows and columns whose pixel centres may be inside, cut to the clip.
  const std::int64_t minX = std::min({sx[0], sx[1], sx[2]}), maxX = std::max({sx[0], sx[1], sx[2]});
  const std::int64_t minY = std::min({sy[0], sy[1], sy[2]}), maxY = std::max({sy[0], sy[1], sy[2]});
  const int x0 = static_cast<int>(std::max<std::int64_t>(t.ClipX0, FloorDiv(minX, SUBPIXELS)));
  const int x1 = static_cast<int>(std::min<std::int64_t>(t.ClipX1, FloorDiv(maxX, SUBPIXELS) + 1));
  const int y0 = static_cast<int>(std::max<std::int64_t>(t.ClipY0, FloorDiv(minY, SUBPIXELS)));
  const int y1 = static_cast<int>(std::min<std::int64_t>(t.ClipY1, FloorDiv(maxY, SUBPIXELS) + 1));
  if (x0 >= x1 || y0 >= y1) return;

  const double det = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
  const std::uint8_t* c[3];
  for (int k = 0; k < 3; ++k) c[k] = colors + static_cast<std::size_t>(order[k]) * 4;
  const bool uniform = std::memcmp(c[0], c[1], 4) == 0 && std::memcmp(c[0], c[2], 4) == 0;
  Plane colour[4];
  if (!uniform)
    for (int ch = 0; ch < 4; ++ch) colour[ch] = MakePlane(px, py, c[0][ch], c[1][ch], c[2][ch], det);
  const bool textured = pic.Rgba != nullptr && pic.Width > 0 && pic.Height > 0;
  Plane texU, texV;
  if (textured) {
    // Texture coordinates span the texels' first corners, 0 to size - 1, as in SDL's renderer:
    // a picture enlarged on screen then lines up with the same picture drawn there by SDL.
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = static_cast<double>(uv[static_cast<std::size_t>(order[k]) * 2]) * (pic.Width - 1);
      v[k] = static_cast<double>(uv[static_cast<std::size_t>(order[k]) * 2 + 1]) * (pic.Height - 1);
    }
    texU = MakePlane(px, py, u[0], u[1], u[2], det);
    texV = MakePlane(px, py, v[0], v[1], v[2], det);
  }
  const auto stepU = static_cast<std::int64_t>(std::llround(texU.Dx * FIXED_ONE));
  const auto stepV = static_cast<std::int64_t>(std::llround(texV.Dx * FIXED_ONE));
  const bool white = uniform && c[0][0] == 255 && c[0][1] == 255 && c[0][2] == 255 && c[0][3] == 255;
  const std::int64_t maxU = pic.Width - 1, maxV = pic.Height - 1;

  for (int y = y0; y < y1; ++y) {
    // The span of centres inside all three edges on this row.
    const std::int64_t centreY = static_cast<std::int64_t>(y) * SUBPIXELS + SUBPIXELS / 2;
    std::int64_t first = x0, last = x1 - 1;
    for (const Edge& e : edges) {
      // E at the centre of pixel x: value + x·step; inside when it is at least the bias.
      const std::int64_t value = e.A * (SUBPIXELS / 2) + e.B * centreY + e.C;
      const std::int64_t step = e.A * SUBPIXELS;
      if (step > 0) {
        first = std::max(first, CeilDiv(e.Bias - value, step));
      } else if (step < 0) {
        last = std::min(last, FloorDiv(value - e.Bias, -step));
      } else if (value < e.Bias) {
        first = last + 1;
      }
    }
    if (first > last) continue;
    std::uint8_t* row = t.Pixels + static_cast<std::ptrdiff_t>(y) * t.Pitch;
    const double cx = static_cast<double>(first) + 0.5 - px[0], cy = static_cast<double>(y) + 0.5 - py[0];
    Pixel mod{c[0][0], c[0][1], c[0][2], c[0][3]};
    if (!textured) {
      for (std::int64_t x = first; x <= last; ++x) {
        if (!uniform) {
          const double dx = static_cast<double>(x - first);
          auto at = [&](const Plane& p) {
            return static_cast<std::uint32_t>(std::clamp(std::lround(p.F0 + p.Dx * (cx + dx) + p.Dy * cy), 0L, 255L));
          };
          mod = {at(colour[0]), at(colour[1]), at(colour[2]), at(colour[3])};
        }
        BlendOver(row + x * 4, mod, t);
      }
      continue;
    }
    std::int64_t u = std::llround((texU.F0 + texU.Dx * cx + texU.Dy * cy) * FIXED_ONE);
    std::int64_t v = std::llround((texV.F0 + texV.Dx * cx + texV.Dy * cy) * FIXED_ONE);
    for (std::int64_t x = first; x <= last; ++x, u += stepU, v += stepV) {
      const std::int64_t tu = std::clamp<std::int64_t>(u >> 16, 0, maxU);
      const std::int64_t tv = std::clamp<std::int64_t>(v >> 16, 0, maxV);
      const std::uint8_t* texel = pic.Rgba + (tv * pic.Width + tu) * 4;
      if (texel[3] == 0) continue;  // a clear texel stays clear under any tint
      Pixel s{texel[0], texel[1], texel[2], texel[3]};
      if (!white) {
        if (!uniform) {
          const double dx = static_cast<double>(x - first);
          auto at = [&](const Plane& p) {
            return static_cast<std::uint32_t>(std::clamp(std::lround(p.F0 + p.Dx * (cx + dx) + p.Dy * cy), 0L, 255L));
          };
          mod = {at(colour[0]), at(colour[1]), at(colour[2]), at(colour[3])};
        }
        s = {MulDiv255(s.R, mod.R), MulDiv255(s.G, mod.G), MulDiv255(s.B, mod.B), MulDiv255(s.A, mod.A)};
      }
      BlendOver(row + x * 4, s, t);
    }
  }
}

}  // namespace

void RasteriseTriangles(const RasterTarget& target, const RasterPicture& picture, const float* xy, const float* uv,
                        const std::uint8_t* colors, const int* indices, int indexCount) {
  if (target.Pixels == nullptr) return;
  RasterTarget t = target;
  t.ClipX0 = std::max(t.ClipX0, 0);
  t.ClipY0 = std::max(t.ClipY0, 0);
  t.ClipX1 = std::min(t.ClipX1, t.Width);
  t.ClipY1 = std::min(t.ClipY1, t.Height);
  if (t.ClipX0 >= t.ClipX1 || t.ClipY0 >= t.ClipY1) return;
  for (int i = 0; i + 2 < indexCount; i += 3) DrawTriangle(t, picture, xy, uv, colors, indices + i);
}

}  // namespace Engine
