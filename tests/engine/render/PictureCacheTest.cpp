// The data folder's cache of rasterised pictures: what it stores comes back exactly, a changed
// picture is rasterised again, and an entry someone damaged or forged is never trusted.
#include "engine/core/Files.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr const char* PICTURE = SCRUBIN_SOURCE_DIR "/assets/art/patient/table.svg";

std::vector<std::uint8_t> Pixels(std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> rgba(values.size() * 4);
  std::size_t i = 0;
  for (std::uint32_t v : values) std::memcpy(&rgba[4 * i++], &v, 4);
  return rgba;
}

std::string Read(const std::string& path) {
  return Files::ReadAll(path).value_or("");
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The picture's own pixels, rasterised without a cache.
std::vector<std::uint8_t> Rasterised(const std::string& path, int& width, int& height) {
  Texture texture;
  EXPECT_TRUE(texture.LoadFile(path));
  width = texture.Width();
  height = texture.Height();
  return {texture.Bytes().begin(), texture.Bytes().end()};
}

class PictureCacheTest : public Testing::RuntimeTest {
 protected:
  PictureCacheTest() : cache(Files::Join(dataDir.Path(), "pictures")) {}
  // The picture of `path` decoded on first use through the cache.
  std::vector<std::uint8_t> DecodedThroughCache(const std::string& path) {
    auto shared = std::make_shared<PictureCache>(cache.Folder());
    Texture texture;
    EXPECT_TRUE(texture.LoadFileOnFirstUse(path, 1, shared));
    EXPECT_TRUE(texture.IsDecodePending());
    return {texture.Bytes().begin(), texture.Bytes().end()};
  }
  PictureCache cache;
};

TEST_F(PictureCacheTest, TheCodingGivesBackEveryPictureExactly) {
  const std::vector<std::uint8_t> noise = [] {
    std::vector<std::uint8_t> bytes(std::size_t{4} * 97);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return bytes;
  }();
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Rgba;
  } cases[] = {
      {"one pixel", Pixels({1})},
      {"one colour", Pixels({5, 5, 5, 5, 5, 5, 5})},
      {"pairs only", Pixels({1, 1, 2, 2, 3, 3})},
      {"runs between lone pixels", Pixels({1, 2, 2, 2, 3, 4, 4, 4, 4, 5})},
      {"a run at the end", Pixels({9, 8, 7, 7, 7})},
      {"no two alike", noise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::uint8_t> coded, back;
    PictureCache::Encode(c.Rgba, coded);
    ASSERT_TRUE(PictureCache::Decode(coded, c.Rgba.size() / 4, back));
    EXPECT_EQ(back, c.Rgba);
    EXPECT_FALSE(PictureCache::Decode(coded, c.Rgba.size() / 4 + 1, back)) << "too few pixels for the size";
  }
  std::vector<std::uint8_t> coded;
  PictureCache::Encode(std::vector<std::uint8_t>(std::size_t{540} * 1000 * 4, 0x7f), coded);
  EXPECT_LT(coded.size(), 64u) << "a flat picture codes as one run";
}

TEST_F(PictureCacheTest, MalformedCodingIsRefused) {
  auto word = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                     std::uint8_t(v >> 24)};
  };
  auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<std::uint8_t> pixel = {1, 2, 3, 4};
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Coded;
  } cases[] = {
      {"nothing", {}},
      {"half a word", {4, 0}},
      {"a count of zero", join({word(0), pixel})},
      {"a run of zero", join({word(0x80000000u), pixel})},
      {"a run past the picture", join({word(0x80000000u | 5), pixel})},
      {"literals past the picture", join({word(5), pixel, pixel, pixel, pixel, pixel})},
      {"a run without its pixel", word(0x80000000u | 4)},
      {"literals cut short", join({word(4), pixel, pixel})},
      {"bytes after the picture", join({word(0x80000000u | 4), pixel, {0}})},
      {"the largest count", join({word(0xffffffffu), pixel})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(PictureCache::Decode(c.Coded, 4, rgba));
  }
}

TEST_F(PictureCacheTest, AStoredPictureIsCopiedFromTheCacheUntilThePictureChanges) {
  Testing::TempDir art;
  const std::string path = Files::Join(art.Path(), "table.svg");
  Write(path, Read(PICTURE));
  int w = 0, h = 0;
  const std::vector<std::uint8_t> real = Rasterised(path, w, h);

  // The first decode rasterises and stores; the entry gives the same pixels back.
  EXPECT_EQ(DecodedThroughCache(path), real);
  ASSERT_TRUE(Files::Exists(cache.EntryPath(path, w, h)));
  std::vector<std::uint8_t> found;
  ASSERT_TRUE(cache.Find(path, Read(path), w, h, found));
  EXPECT_EQ(found, real);

  // What the entry holds is what a decode shows: the picture is not rasterised again.
  std::vector<std::uint8_t> marked = real;
  marked[0] ^= 0xff;
  ASSERT_TRUE(cache.Store(path, Read(path), w, h, marked));
  EXPECT_EQ(DecodedThroughCache(path), marked);

  // A changed picture of the same size is rasterised again and replaces the entry.
  std::string changed = Read(path);
  changed.replace(changed.find("#2f8f8a"), 7, "#8f2f2a");
  Write(path, changed);
  const std::vector<std::uint8_t> now = Rasterised(path, w, h);
  ASSERT_NE(now, real);
  EXPECT_EQ(DecodedThroughCache(path), now);
  ASSERT_TRUE(cache.Find(path, changed, w, h, found));
  EXPECT_EQ(found, now);
  // The same picture at another size is an entry of its own.
  EXPECT_FALSE(cache.Find(path, changed, w / 2, h / 2, found));
}

TEST_F(PictureCacheTest, ADamagedOrForgedEntryIsIgnoredAndRewritten) {
  int w = 0, h = 0;
  const std::vector<std::uint8_t> real = Rasterised(PICTURE, w, h);
  const std::string source = Read(PICTURE);
  const std::string entry = cache.EntryPath(PICTURE, w, h);
  constexpr std::size_t HEADER = 48;
  // Writes the entry's coded pixels with a header whose hash fits them.
  auto forge = [&](const std::string& valid, const std::vector<std::uint8_t>& coded) {
    std::string file = valid.substr(0, HEADER);
    const std::uint64_t length = coded.size(), hash = PictureCache::Hash(coded);
    std::memcpy(&file[32], &length, 8);
    std::memcpy(&file[40], &hash, 8);
    file.append(coded.begin(), coded.end());
    Write(entry, file);
  };
  const struct {
    const char* Name;
    std::function<void(const std::string& valid)> Damage;
  } cases[] = {
      {"empty", [&](const std::string&) { Write(entry, ""); }},
      {"cut inside the header", [&](const std::string& v) { Write(entry, v.substr(0, 20)); }},
      {"cut inside the pixels", [&](const std::string& v) { Write(entry, v.substr(0, v.size() - 9)); }},
      {"another tag",
       [&](const std::string& v) {
         std::string d = v;
         d[0] = 'X';
         Write(entry, d);
       }},
      {"another size in the header",
       [&](const std::string& v) {
         std::string d = v;
         d[8] = static_cast<char>(d[8] + 1);
         Write(entry, d);
       }},
      {"a flipped pixel byte",
       [&](const std::string& v) {
         std::string d = v;
         d[HEADER + 6] = static_cast<char>(d[HEADER + 6] ^ 0x10);
         Write(entry, d);
       }},
      {"larger than any coding of the size",
       [&](const std::string& v) { Write(entry, v + std::string(static_cast<std::size_t>(w) * h * 8, 'x')); }},
      {"a run past the picture, hash fitted",
       [&](const std::string& v) {
         std::vector<std::uint8_t> coded = {0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4};
         forge(v, coded);
       }},
      {"too few pixels, hash fitted",
       [&](const std::string& v) {
         forge(v, {0x02, 0x00, 0x00, 0x80, 1, 2, 3, 4});
       }},
      {"a folder",
       [&](const std::string&) {
         std::filesystem::remove(entry);
         std::filesystem::create_directory(entry);
       }},
      {"a FIFO",
       [&](const std::string&) {
         std::filesystem::remove(entry);
         ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(cache.Folder());
    ASSERT_TRUE(cache.Store(PICTURE, source, w, h, real));
    c.Damage(Read(entry));
    std::vector<std::uint8_t> found;
    EXPECT_FALSE(cache.Find(PICTURE, source, w, h, found));
    // A decode through it shows the real picture; it replaces a damaged file with a good entry.
    EXPECT_EQ(DecodedThroughCache(PICTURE), real);
    if (std::filesystem::is_regular_file(entry)) {
      ASSERT_TRUE(cache.Find(PICTURE, source, w, h, found));
      EXPECT_EQ(found, real);
    }
  }
}

TEST_F(PictureCacheTest, TheLibraryCachesInTheDataFolderUnlessToldNotTo) {
  const std::string folder = Files::Join(dataDir.Path(), TextureLibrary::PICTURE_CACHE_FOLDER);
  for (bool caching : {false, true}) {
    SCOPED_TRACE(caching ? "caching" : "not caching");
    std::filesystem::remove_all(folder);
    TextureLibrary library(*runtime);
    library.DecodeOnFirstUse = true;
    library.CacheRasterisedPictures = caching;
    auto texture = library.LoadTexture("art/patient/table.svg");
    ASSERT_TRUE(texture->IsDecodePending());
    (void)texture->Bytes();
    const bool stored = std::filesystem::exists(folder) && !std::filesystem::is_empty(folder);
    EXPECT_EQ(stored, caching);
  }
}

}  // namespace
