// PNG files written by the engine read back exactly, through the same decoder as art files.
#include "engine/core/Files.h"
#include "engine/render/Texture.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using PngTest = Testing::RuntimeTest;

TEST_F(PngTest, EncodedPicturesDecodeToTheSamePixels) {
  const struct { int W, H; } sizes[] = {{1, 1}, {3, 2}, {640, 17}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.W);
    Texture picture(size.W, size.H);
    auto bytes = picture.MutableBytes();
    std::uint32_t h = 12345;
    for (std::uint8_t& b : bytes) {
      h = h * 1664525u + 1013904223u;
      b = static_cast<std::uint8_t>(h >> 24);
    }
    picture.MarkAllDirty();
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(picture.EncodePng(png));
    Texture decoded;
    ASSERT_TRUE(decoded.DecodePng(png));
    ASSERT_EQ(decoded.Width(), size.W);
    ASSERT_EQ(decoded.Height(), size.H);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), decoded.Bytes().begin()));
  }
}

// A PNG file cut short (a copy that stopped, a full disk) is refused with the file named, rather
// than shown as a partly blank picture without a word; the whole file still loads.
TEST_F(PngTest, ATruncatedPngIsRefusedWithTheFileNamed) {
  ExpectErrors();
  Texture picture(64, 48, Color{0.2f, 0.4f, 0.6f, 1});
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(picture.EncodePng(png));
  Testing::TempDir dir;
  const std::string whole = dir.Path() + "/whole.png";
  ASSERT_TRUE(Files::WriteAtomic(whole, std::string(png.begin(), png.end())));
  Texture loaded;
  EXPECT_TRUE(loaded.LoadFile(whole));
  EXPECT_EQ(log.CountErrors(), 0u);
  // Cut inside the pixel data, inside the end chunk, and just before the end chunk.
  for (const std::size_t keep : {png.size() / 2, png.size() - 4, png.size() - 12}) {
    SCOPED_TRACE(keep);
    log.Clear();
    const std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(keep));
    Texture decoded;
    EXPECT_FALSE(decoded.DecodePng(cut));
    EXPECT_TRUE(log.ContainsError("cut short"));
    const std::string path = dir.Path() + "/cut.png";
    ASSERT_TRUE(Files::WriteAtomic(path, std::string(cut.begin(), cut.end())));
    log.Clear();
    Texture fromFile;
    EXPECT_FALSE(fromFile.LoadFile(path));
    EXPECT_TRUE(log.ContainsError("'" + path + "' is cut short"));
  }
}

TEST_F(PngTest, PlainBytesOfTheWrongSizeAreRefused) {
  ExpectErrors();
  std::vector<std::uint8_t> rgba(10), png;
  EXPECT_FALSE(Texture::EncodePng(rgba, 2, 2, png));
  EXPECT_TRUE(png.empty());
  EXPECT_EQ(log.CountErrors(), 1u);
}

}  // namespace
