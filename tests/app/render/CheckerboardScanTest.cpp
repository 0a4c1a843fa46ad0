// The checkerboard scan on frames painted by hand: the engine's own placeholder drawn at the
// sizes pictures are drawn at is found where it is; art in the placeholder's colours that is no
// checkerboard is not.
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "tests/app/render/CheckerboardScan.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Testing::FindCheckerboards;
using Engine::Testing::PixelBox;

struct Rgb {
  std::uint8_t R, G, B;
};

// Both width and height of each painted frame, so the positions in the cases are chosen against
// it: 170 + 150 runs past 240 on purpose.
constexpr int SIDE = 240;
constexpr Rgb GREY{90, 96, 104};
constexpr Rgb MAGENTA{255, 0, 255};
constexpr Rgb BLACK{0, 0, 0};

// A hand-painted opaque RGBA picture, four bytes a pixel with rows from the top, which is the
// layout FindCheckerboards takes. Painting goes in call order and later calls cover earlier ones,
// so a test layers its scene from back to front.
class Frame {
 public:
  // The zeroed buffer would read as black, one of the checkerboard's own colours, so it is painted
  // grey before a test adds anything.
  Frame() : _rgba(static_cast<std::size_t>(SIDE) * SIDE * 4) { Fill(0, 0, SIDE, SIDE, GREY); }
  void Set(int x, int y, Rgb c) {
    // Pixels outside the frame are dropped, which lets Draw and Fill hang over an edge without
    // clipping of their own.
    if (x < 0 || y < 0 || x >= SIDE || y >= SIDE) return;
    std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * SIDE + x) * 4];
    p[0] = c.R, p[1] = c.G, p[2] = c.B, p[3] = 255;
  }
  void Fill(int left, int top, int w, int h, Rgb c) {
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x) Set(x, y, c);
  }
  // `picture` drawn `size` pixels square, sampled at the nearest texel as the off-screen
  // renderer does.
  void Draw(const Engine::Texture& picture, int left, int top, int size) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Integer division rounds down, so the last pixel stays inside the picture. A 64-texel
        // picture drawn 12 pixels wide samples texels 0, 5, 10, 16, 21 and so on to 58; with cells
        // of four texels that gives runs of 1, 1, 2, 1, 2 pixels, the uneven alternation the scan
        // has to accept.
        const Engine::Color c = picture.GetPixel(x * picture.Width() / size, y * picture.Height() / size);
        // Rounding rather than truncating keeps a channel that lands just under a whole number
        // from losing one, since the scan looks for exact colours.
        Set(left + x, top + y,
            {static_cast<std::uint8_t>(std::lround(c.R * 255)), static_cast<std::uint8_t>(std::lround(c.G * 255)),
             static_cast<std::uint8_t>(std::lround(c.B * 255))});
      }
  }
  // A board of two colours with square cells of `cell` pixels.
  void DrawBoard(int left, int top, int size, int cell, Rgb a, Rgb b) {
    // The parity of cell column plus cell row picks the colour. With cells of 8, pixel (9, 3) lies
    // in cell (1, 0), an odd sum, and gets `b`; pixel (9, 10) lies in cell (1, 1) and gets `a`.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) Set(left + x, top + y, ((x / cell + y / cell) % 2 == 0) ? a : b);
  }
  [[nodiscard]] std::vector<PixelBox> Scan() const { return FindCheckerboards(_rgba, SIDE, SIDE); }

 private:
  std::vector<std::uint8_t> _rgba;
};

// The picture that stands in for one that could not be decoded when first drawn (here: its
// file has gone since it was measured): as large as the picture announced, in cells of four
// texels.
std::shared_ptr<Engine::Texture> FailedPicture(int width, int height) {
  Engine::Testing::TempDir dir;
  const std::string path = dir.Path() + "/gone.svg";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the texture opens it.
  std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << width << R"(" height=")" << height
                      << R"("><rect width="100%" height="100%" fill="#c9d1d9"/></svg>)";
  auto picture = std::make_shared<Engine::Texture>();
  Engine::LogCapture log;
  EXPECT_TRUE(picture->LoadFileOnFirstUse(path));
  // The removal has to fall between the two calls around it: the load needs the file to be there,
  // and GetPixel, called just to force the decoding, must find it gone.
  std::filesystem::remove(path);
  (void)picture->GetPixel(0, 0);
  EXPECT_TRUE(picture->IsPlaceholder()) << "the fixture picture decoded after all";
  return picture;
}

struct FoundCase {
  const char* Name;
  bool Failed;  // the placeholder of a failed decode, else the 16 x 16 one
  int Left, Top, Size;
};

// Each case is drawn alone on a fresh grey frame, so exactly one region is expected and its four
// edges are compared with where the picture was put.
TEST(CheckerboardScanTest, FindsThePlaceholdersAtTheSizesPicturesAreDrawnAt) {
  const std::shared_ptr<Engine::Texture> small = Engine::Texture::MakePlaceholder();
  const std::shared_ptr<Engine::Texture> failed = FailedPicture(64, 64);
  const FoundCase cases[] = {
      {"the small one at its own size", false, 30, 40, 16},
      {"the small one as an icon", false, 100, 20, 72},
      {"the small one over most of the frame", false, 0, 0, 230},
      {"the small one shrunk", false, 180, 180, 12},
      {"a failed picture at its size", true, 20, 20, 64},
      {"a failed picture enlarged", true, 10, 30, 200},
      {"a failed picture shrunk", true, 150, 150, 40},
      {"a failed picture shrunk below one pixel a cell", true, 100, 100, 12},
      {"a failed picture cut by the frame's edge", true, 170, 60, 150},
  };
  for (const FoundCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Frame frame;
    frame.Draw(c.Failed ? *failed : *small, c.Left, c.Top, c.Size);
    const std::vector<PixelBox> found = frame.Scan();
    // ASSERT rather than EXPECT, because the lines below index the first region; a miss here ends
    // the whole test, later cases included.
    ASSERT_EQ(found.size(), 1u);
    // The box edges are inclusive, hence the -1, and a picture hanging over the frame ends at its
    // border: for the one at 170, 60 with size 150, right is min(320, 240) - 1 = 239 and bottom is
    // 209.
    const int right = std::min(c.Left + c.Size, SIDE) - 1, bottom = std::min(c.Top + c.Size, SIDE) - 1;
    // The allowance grows with the picture: 3 pixels at size 12, 16 at size 64, 57 at size 230.
    const int slack = std::max(2, c.Size / 4);
    EXPECT_NEAR(found[0].Left, c.Left, slack) << found[0].Describe();
    EXPECT_NEAR(found[0].Top, c.Top, slack) << found[0].Describe();
    EXPECT_NEAR(found[0].Right, right, slack) << found[0].Describe();
    EXPECT_NEAR(found[0].Bottom, bottom, slack) << found[0].Describe();
  }
}

TEST(CheckerboardScanTest, TellsTwoPlaceholdersApartAndPutsTheLargerFirst) {
  Frame frame;
  frame.Draw(*Engine::Texture::MakePlaceholder(), 10, 10, 32);
  frame.Draw(*FailedPicture(48, 48), 120, 120, 96);
  const std::vector<PixelBox> found = frame.Scan();
  ASSERT_EQ(found.size(), 2u);
  // The large board starts at column 120 and the small one ends at column 41, so these two bounds
  // show both the order and that the regions were not merged into one.
  EXPECT_GE(found[0].Left, 110);
  EXPECT_LE(found[1].Right, 50);
}

TEST(CheckerboardScanTest, FindsAPlaceholderOverBlackArtAndPartlyHidden) {
  Frame frame;
  frame.Fill(0, 0, SIDE, SIDE, BLACK);
  frame.Draw(*FailedPicture(64, 64), 40, 40, 128);
  // Covers columns 40 to 99, leaving columns 100 to 167 of the board in view. On the black ground
  // its outer black cells have no visible edge, so the bounds below limit the region without
  // demanding an exact fit.
  frame.Fill(40, 40, 60, 128, {200, 180, 160});  // a window over its left half
  const std::vector<PixelBox> found = frame.Scan();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_GE(found[0].Left, 100);
  EXPECT_LE(found[0].Right, 40 + 128);
}

// Each picture misses the definition in one respect: too few runs, alternation in one direction,
// or a wrong colour. The last has 30 / 10 = 3 cells a side, one short of the four runs needed.
TEST(CheckerboardScanTest, ArtInThePlaceholdersColoursIsNoCheckerboard) {
  const std::pair<const char*, std::function<void(Frame&)>> cases[] = {
      {"a magenta square", [](Frame& f) { f.Fill(50, 50, 100, 100, MAGENTA); }},
      {"a magenta square outlined in black",
       [](Frame& f) {
         // The black goes first and the smaller magenta square over it, leaving a two-pixel
         // outline; a row through the middle crosses just black, magenta, black.
         f.Fill(48, 48, 104, 104, BLACK);
         f.Fill(50, 50, 100, 100, MAGENTA);
       }},
      {"magenta and black rows",
       [](Frame& f) {
         // A column crosses 120 / 6 = 20 alternating runs, but a row through the stripes meets a
         // single colour.
         for (int y = 0; y < 120; ++y) f.Fill(40, 40 + y, 120, 1, (y / 6) % 2 == 0 ? MAGENTA : BLACK);
       }},
      {"magenta and black columns",
       [](Frame& f) {
         for (int x = 0; x < 120; ++x) f.Fill(40 + x, 40, 1, 120, (x / 6) % 2 == 0 ? MAGENTA : BLACK);
       }},
      {"a purple and black board",
       [](Frame& f) {
         f.DrawBoard(20, 20, 160, 8, {128, 0, 128}, BLACK);
       }},
      {"a pink and white board",
       [](Frame& f) {
         f.DrawBoard(20, 20, 160, 8, {255, 105, 180}, {255, 255, 255});
       }},
      {"a magenta and grey board",
       [](Frame& f) {
         // One of the two colours is exact here, so a scan that checked the magenta alone would
         // report this board.
         f.DrawBoard(20, 20, 160, 8, MAGENTA, {60, 60, 60});
       }},
      {"three magenta and black cells a side", [](Frame& f) { f.DrawBoard(20, 20, 30, 10, MAGENTA, BLACK); }},
  };
  for (const auto& [name, paint] : cases) {
    SCOPED_TRACE(name);
    Frame frame;
    paint(frame);
    const std::vector<PixelBox> found = frame.Scan();
    // The message is evaluated when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(found.empty()) << found.front().Describe();
  }
}

TEST(CheckerboardScanTest, AFrameTooSmallForItsSizeHasNoCheckerboard) {
  // Sixteen bytes hold four pixels, while a 100 x 100 frame needs 40000, so the scan must compare
  // the size with the buffer before reading.
  const std::vector<std::uint8_t> rgba(16, 255);
  EXPECT_TRUE(FindCheckerboards(rgba, 100, 100).empty());
  EXPECT_TRUE(FindCheckerboards(rgba, 0, 4).empty());
}

}  // namespace
