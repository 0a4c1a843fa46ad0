// PNG files written by the engine read back exactly, through the same decoder as art files.
#include "engine/render/Texture.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Engine;

namespace {

using PngTest = Testing::RuntimeTest;

TEST_F(PngTest, EncodedPicturesDecodeToTheSamePixels) {
  const struct {
    int W, H;
  } sizes[] = {{1, 1}, {3, 2}, {640, 17}};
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

TEST_F(PngTest, PlainBytesOfTheWrongSizeAreRefused) {
  ExpectErrors();
  std::vector<std::uint8_t> rgba(10), png;
  EXPECT_FALSE(Texture::EncodePng(rgba, 2, 2, png));
  EXPECT_TRUE(png.empty());
  EXPECT_EQ(log.CountErrors(), 1u);
}

}  // namespace
