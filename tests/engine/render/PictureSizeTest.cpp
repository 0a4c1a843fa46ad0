// Pictures whose files declare sizes far beyond what a texture may be are refused from their
// headers, before anything is decoded; ordinary pictures load at their size.
#include "engine/core/Files.h"
#include "engine/render/Texture.h"
#include "tests/common/TestRuntime.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG signature and a well-formed header chunk declaring width x height (no picture data).
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutBe32(out, 13);
  const std::size_t chunk = out.size();
  for (char c : std::string("IHDR")) out.push_back(static_cast<std::uint8_t>(c));
  PutBe32(out, width);
  PutBe32(out, height);
  for (std::uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b);  // 8-bit RGBA
  PutBe32(out, Crc32(out.data() + chunk, out.size() - chunk));
  PutBe32(out, 0);
  const std::size_t end = out.size();
  for (char c : std::string("IEND")) out.push_back(static_cast<std::uint8_t>(c));
  PutBe32(out, Crc32(out.data() + end, 4));
  return out;
}

class PictureSizeTest : public RuntimeTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = Files::Join(dir.Path(), name);
    EXPECT_TRUE(Files::WriteAtomic(path, bytes));
    return path;
  }
  TempDir dir;
};

TEST_F(PictureSizeTest, APngDeclaringAHugeSizeIsRefusedFromItsHeader) {
  ExpectErrors();
  for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{30000, 30000}, {8193, 1}, {1, 4000000000u}}) {
    SCOPED_TRACE(fmt::format("{} x {}", w, h));
    const auto png = PngHeader(w, h);
    log.Clear();
    Texture fromBytes(2, 2);
    EXPECT_FALSE(fromBytes.DecodePng(png));
    EXPECT_TRUE(log.ContainsError("declares")) << "refused before decoding";
    Texture fromFile(2, 2);
    log.Clear();
    EXPECT_FALSE(fromFile.LoadFile(Write("big.png", std::string(png.begin(), png.end()))));
    EXPECT_TRUE(log.ContainsError("declares"));
  }
}

TEST_F(PictureSizeTest, AnSvgDeclaringAHugeSizeIsRefusedBeforeRasterising) {
  ExpectErrors();
  struct Case {
    const char* Root;
    float Scale;
  };
  const Case refused[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">)", 1},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20000 20000">)", 1},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100in" height="1in">)", 1},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="5000" height="10">)", 2},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e999" height="10">)", 1},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Root);
    log.Clear();
    Texture t(2, 2);
    EXPECT_FALSE(
        t.LoadFile(Write("big.svg", std::string(c.Root) + R"(<rect width="10" height="10"/></svg>)"), c.Scale));
    EXPECT_TRUE(log.ContainsError("declares"));
  }
}

TEST_F(PictureSizeTest, OrdinaryPicturesLoadAtTheirSize) {
  const std::string svg =
      Write("ok.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="99999" width="48" )"
                      R"(height="20" viewBox="0 0 48 20"><rect width="48" height="20" fill="#f00"/></svg>)");
  for (auto [scale, w, h] : {std::tuple<float, int, int>{1, 48, 20}, {2, 96, 40}, {0.5f, 24, 10}}) {
    SCOPED_TRACE(scale);
    Texture t(2, 2);
    ASSERT_TRUE(t.LoadFile(svg, scale));
    EXPECT_EQ(t.Width(), w);
    EXPECT_EQ(t.Height(), h);
  }
  Texture picture(3, 2, Color::Black());
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(picture.EncodePng(png));
  Texture back(2, 2);
  ASSERT_TRUE(back.LoadFile(Write("ok.png", std::string(png.begin(), png.end()))));
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.Height(), 2);
}

}  // namespace
}  // namespace Engine::Testing
