// Our span rasteriser against SDL's own triangles (the same frames through both off-screen paths)
// and on its own: shared edges drawn once, the clip, and triangles that draw nothing.
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareTriangles.h"
#include "engine/render/Texture.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int WIDTH = 240, HEIGHT = 320;

// 64 × 64 texels in 8 × 8 blocks of colours and alphas: opaque, half and clear blocks, so a texel
// read from the wrong place or blended the wrong way shows over whole blocks.
std::shared_ptr<Texture> BlockPicture() {
  auto texture = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int bx = x / 8, by = y / 8;
      const float alpha = (bx + by) % 3 == 0 ? 1.0f : ((bx + by) % 3 == 1 ? 0.5f : 0.0f);
      texture->SetPixel(x, y, Color{bx / 7.0f, by / 7.0f, ((bx * by) % 5) / 4.0f, alpha});
    }
  }
  return texture;
}

struct Draw {
  std::vector<DrawVertex> Vertices;
  std::vector<std::uint32_t> Indices;
};

// A quad seen in perspective (narrower at the top), tinted, over most of the target.
Draw TiltedQuad(Color tint) {
  Draw d;
  d.Vertices = {{{20.3f, 15.7f}, {0, 0}, tint},
                {{225.6f, 25.2f}, {1, 0}, tint},
                {{170.1f, 300.4f}, {1, 1}, tint},
                {{60.8f, 290.9f}, {0, 1}, tint}};
  d.Indices = {0, 1, 2, 0, 2, 3};
  return d;
}

// A fan of flat-coloured triangles with a colour per corner around an off-centre point.
Draw ColouredFan() {
  Draw d;
  d.Vertices.push_back({{131.4f, 148.2f}, {0, 0}, Color{1, 1, 1, 0.8f}});
  for (int k = 0; k < 7; ++k) {
    const float a = static_cast<float>(k) * 0.897f;
    d.Vertices.push_back({{131.4f + 90 * std::cos(a), 148.2f + 110 * std::sin(a)},
                          {0, 0},
                          Color{k % 2 ? 1.0f : 0.2f, 0.1f * static_cast<float>(k), 0.6f, 0.7f}});
  }
  for (std::uint32_t k = 1; k <= 7; ++k) d.Indices.insert(d.Indices.end(), {0, k, k % 7 + 1});
  return d;
}

class SoftwareTrianglesTest : public Testing::RuntimeTest {
 protected:
  // The frame drawn off screen with our triangles or SDL's, read back as RGBA.
  std::vector<std::uint8_t> Render(bool own, const Texture* texture, const Draw& draw, const PixelRect* clip) {
    auto backend = SdlRenderBackend::CreateOffscreen(WIDTH, HEIGHT);
    EXPECT_NE(backend, nullptr);
    if (backend == nullptr) return {};
    backend->SetOwnTriangles(own);
    EXPECT_EQ(backend->OwnTriangles(), own);
    backend->BeginFrame(Color{0.1f, 0.3f, 0.2f, 1});
    backend->DrawGeometry(texture, draw.Vertices.data(), static_cast<int>(draw.Vertices.size()), draw.Indices.data(),
                          static_cast<int>(draw.Indices.size()), clip);
    backend->EndFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(backend->ReadPixels(rgba, w, h));
    return rgba;
  }
};

struct Comparison {
  int Drawn = 0;      // pixels either path changed from the clear colour
  int Unmatched = 0;  // pixels of SDL's frame found nowhere near in ours
};

bool Near(const std::uint8_t* a, const std::uint8_t* b) {
  for (int ch = 0; ch < 3; ++ch)
    if (std::abs(a[ch] - b[ch]) > 12) return false;
  return true;
}

// Where a block edge or a triangle's edge crosses pixel centres, the two paths may pick the
// neighbouring texel or pixel: each pixel of SDL's frame must be near its own place in ours, or
// near a pixel of ours at most two pixels away.
Comparison Compare(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& sdls,
                   const std::vector<std::uint8_t>& clear) {
  Comparison c;
  auto at = [](const std::vector<std::uint8_t>& frame, int x, int y) {
    return &frame[(static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)) * 4];
  };
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const std::uint8_t* want = at(sdls, x, y);
      c.Drawn += std::memcmp(want, at(clear, x, y), 3) != 0 || std::memcmp(at(ours, x, y), at(clear, x, y), 3) != 0;
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx)
          found =
              x + dx >= 0 && x + dx < WIDTH && y + dy >= 0 && y + dy < HEIGHT && Near(want, at(ours, x + dx, y + dy));
      c.Unmatched += !found;
    }
  }
  return c;
}

TEST_F(SoftwareTrianglesTest, FramesMatchSdlsOwnTrianglesUpToEdgePixels) {
  const auto picture = BlockPicture();
  const PixelRect clip{50, 40, 120, 200};
  struct Case {
    const char* Name;
    const Texture* Picture;
    Draw Geometry;
    const PixelRect* Clip;
  } cases[] = {
      {"an untinted picture", picture.get(), TiltedQuad(Color::White()), nullptr},
      {"a tinted, faded picture", picture.get(), TiltedQuad(Color{1, 0.6f, 0.3f, 0.7f}), nullptr},
      {"a clipped picture", picture.get(), TiltedQuad(Color::White()), &clip},
      {"flat colours per corner", nullptr, ColouredFan(), nullptr},
  };
  const Draw nothing;
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> clear = Render(false, nullptr, nothing, nullptr);
    const std::vector<std::uint8_t> ours = Render(true, c.Picture, c.Geometry, c.Clip);
    const std::vector<std::uint8_t> sdls = Render(false, c.Picture, c.Geometry, c.Clip);
    ASSERT_EQ(ours.size(), static_cast<std::size_t>(WIDTH) * HEIGHT * 4) << c.Name;
    ASSERT_EQ(sdls.size(), ours.size()) << c.Name;
    const Comparison diff = Compare(ours, sdls, clear);
    EXPECT_GT(diff.Drawn, WIDTH * HEIGHT / 8) << c.Name << ": the draw left the frame almost clear";
    EXPECT_LT(diff.Unmatched, diff.Drawn / 200) << c.Name << ": " << diff.Unmatched << " of " << diff.Drawn;
  }
}

// A buffer in the off-screen frame's layout (XRGB), cleared to black.
struct Buffer {
  std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(WIDTH) * HEIGHT, 0);
  RasterTarget Target(int x0 = 0, int y0 = 0, int x1 = WIDTH, int y1 = HEIGHT) {
    RasterTarget t;
    t.Pixels = reinterpret_cast<std::uint8_t*>(Pixels.data());
    t.Pitch = WIDTH * 4;
    t.Width = WIDTH, t.Height = HEIGHT;
    t.ClipX0 = x0, t.ClipY0 = y0, t.ClipX1 = x1, t.ClipY1 = y1;
    return t;
  }
  [[nodiscard]] std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * WIDTH + x]; }
};

// A grid of `columns` × `rows` cells with jittered inner corners, two triangles a cell, half
// transparent red: any pixel drawn twice comes out brighter, any gap stays black.
void HalfRedMesh(int columns, int rows, float jitter, std::vector<float>& xy, std::vector<float>& uv,
                 std::vector<std::uint8_t>& colors, std::vector<int>& indices) {
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      const bool inner = i > 0 && j > 0 && i < columns && j < rows;
      const float dx = inner ? jitter * static_cast<float>((i * 7 + j * 3) % 5 - 2) : 0;
      const float dy = inner ? jitter * static_cast<float>((i * 3 + j * 5) % 5 - 2) : 0;
      xy.insert(xy.end(), {10.25f + 200.0f * static_cast<float>(i) / static_cast<float>(columns) + dx,
                           12.75f + 290.0f * static_cast<float>(j) / static_cast<float>(rows) + dy});
      uv.insert(uv.end(), {0, 0});
      colors.insert(colors.end(), {255, 0, 0, 128});
    }
  }
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const int a = j * (columns + 1) + i, b = a + 1, c = a + columns + 1, d = c + 1;
      // Alternate diagonals, so edges run both ways.
      if ((i + j) % 2 == 0) {
        indices.insert(indices.end(), {a, b, d, a, d, c});
      } else {
        indices.insert(indices.end(), {a, b, c, b, d, c});
      }
    }
  }
}

TEST_F(SoftwareTrianglesTest, AMeshDrawsEveryPixelInsideItExactlyOnce) {
  struct Case {
    int Columns, Rows;
    float Jitter;
  } cases[] = {{1, 1, 0}, {4, 3, 0}, {7, 9, 3.3f}, {16, 16, 1.7f}};
  for (const Case& c : cases) {
    std::vector<float> xy, uv;
    std::vector<std::uint8_t> colors;
    std::vector<int> indices;
    HalfRedMesh(c.Columns, c.Rows, c.Jitter, xy, uv, colors, indices);
    Buffer buffer;
    RasteriseTriangles(buffer.Target(), {}, xy.data(), uv.data(), colors.data(), indices.data(),
                       static_cast<int>(indices.size()));
    // The mesh's outline is the rectangle [10.25, 210.25) × [12.75, 302.75): centres 10.5 to 209.5
    // and 13.5 to 302.5.
    int once = 0, other = 0;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        const bool inside = x >= 10 && x <= 209 && y >= 13 && y <= 302;
        const std::uint32_t want = inside ? (128u << 16) : 0u;
        (buffer.At(x, y) == want ? once : other) += 1;
      }
    }
    EXPECT_EQ(other, 0) << c.Columns << " x " << c.Rows << " cells: pixels drawn twice, missed or outside";
    EXPECT_EQ(once, WIDTH * HEIGHT);
  }
}

TEST_F(SoftwareTrianglesTest, OnlyTheClipIsDrawnAndDegenerateTrianglesDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float xy[] = {-50, -50, 400, -40, 100, 500,  // covers the whole buffer
                      30,  30,  60,  60,  90,  90,   // no area
                      nan, 10,  50,  10,  50,  60};  // not a position
  const float uv[18] = {};
  std::uint8_t colors[9 * 4];
  for (std::size_t i = 0; i < 9; ++i) {
    colors[i * 4] = 0, colors[i * 4 + 1] = 200, colors[i * 4 + 2] = 0, colors[i * 4 + 3] = 255;
  }
  {
    Buffer buffer;
    const int all[] = {0, 1, 2};
    RasteriseTriangles(buffer.Target(40, 50, 100, 70), {}, xy, uv, colors, all, 3);
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x)
        ASSERT_EQ(buffer.At(x, y), (x >= 40 && x < 100 && y >= 50 && y < 70) ? (200u << 8) : 0u)
            << "pixel " << x << ", " << y;
  }
  {
    Buffer buffer;
    const int degenerate[] = {3, 4, 5, 6, 7, 8};
    RasteriseTriangles(buffer.Target(), {}, xy, uv, colors, degenerate, 6);
    RasteriseTriangles(buffer.Target(300, 0, 500, HEIGHT), {}, xy, uv, colors, degenerate, 3);
    for (std::uint32_t p : buffer.Pixels) ASSERT_EQ(p, 0u);
  }
}

}  // namespace
