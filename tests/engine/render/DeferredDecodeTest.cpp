// Pictures loaded for first use: measured at load, rasterised when first needed, and then the
// same texture an eager load gives.
#include "engine/core/Files.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

class DeferredDecodeTest : public Testing::RuntimeTest {
 protected:
  DeferredDecodeTest() { runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/assets"; }
  RenderSystem& Render() { return runtime->Service<RenderSystem>(); }
  static std::vector<std::string> AssetSvgs() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SCRUBIN_SOURCE_DIR "/assets"))
      if (entry.path().extension() == ".svg") paths.push_back(entry.path().string());
    return paths;
  }
};

TEST_F(DeferredDecodeTest, EveryPictureOfTheGameDecodesLaterToWhatAnEagerLoadGives) {
  const std::vector<std::string> paths = AssetSvgs();
  ASSERT_FALSE(paths.empty());
  for (float scale : {1.0f, 0.5f}) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path + " at " + std::to_string(scale));
      Texture eager, later;
      ASSERT_TRUE(eager.LoadFile(path, scale));
      ASSERT_TRUE(later.LoadFileOnFirstUse(path, scale));
      EXPECT_TRUE(later.IsDecodePending());
      EXPECT_EQ(later.Width(), eager.Width());
      EXPECT_EQ(later.Height(), eager.Height());
      const auto a = eager.Bytes();
      const auto b = later.Bytes();  // decodes
      EXPECT_FALSE(later.IsDecodePending());
      ASSERT_EQ(a.size(), b.size());
      EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
    }
  }
}

TEST_F(DeferredDecodeTest, AnyPixelAccessDecodesAndReplacingThePixelsSkipsTheDecode) {
  const std::string path = AssetSvgs().front();
  const struct {
    const char* What;
    std::function<void(Texture&)> Access;
    bool StillPending;  // false: decoded, or its pixels replaced without decoding
  } cases[] = {
      {"reading a pixel", [](Texture& t) { (void)t.GetPixel(1, 1); }, false},
      {"sampling",
       [](Texture& t) {
         (void)t.Sample({0.5f, 0.5f});
       },
       false},
      {"writing a pixel", [](Texture& t) { t.SetPixel(0, 0, Color::Black()); }, false},
      {"encoding",
       [](Texture& t) {
         std::vector<std::uint8_t> png;
         (void)t.EncodePng(png);
       },
       false},
      {"the size alone", [](Texture& t) { (void)(t.Width() + t.Height()); }, true},
      {"filling", [](Texture& t) { t.Fill(Color::White()); }, false},
      {"resizing", [](Texture& t) { (void)t.Resize(4, 4); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Texture t;
    ASSERT_TRUE(t.LoadFileOnFirstUse(path));
    c.Access(t);
    EXPECT_EQ(t.IsDecodePending(), c.StillPending);
  }
  Texture filled;
  ASSERT_TRUE(filled.LoadFileOnFirstUse(path));
  filled.Fill(Color{0, 0, 1, 1});
  EXPECT_NEAR(filled.GetPixel(2, 2).B, 1, 1e-6);  // the fill, not the picture
}

TEST_F(DeferredDecodeTest, TheLibraryDefersOnlyWhenAskedAndOnlyDrawnPicturesAreDecoded) {
  auto& library = runtime->Service<TextureLibrary>();
  auto eager = library.LoadTexture("art/patient/table.svg");
  EXPECT_FALSE(eager->IsDecodePending());
  library.DecodeOnFirstUse = true;
  auto drawn = library.LoadSprite("art/patient/body.svg");
  auto unseen = library.LoadTexture("art/items/scalpel.svg");
  ASSERT_TRUE(drawn->Texture->IsDecodePending());
  EXPECT_GT(drawn->Rect.W, 0);  // laid out from the measured size
  Render().SetBackend(SdlRenderBackend::CreateOffscreen(64, 64));
  DrawList list;
  list.AddQuad({0, 0, 32, 32}, drawn->Texture, Color::White());
  Render().SubmitOverlay(list);
  Frames(1);
  EXPECT_FALSE(drawn->Texture->IsDecodePending());
  EXPECT_TRUE(unseen->IsDecodePending() || unseen->IsPlaceholder());
}

TEST_F(DeferredDecodeTest, DecodingAheadStartsAfterTheFirstFramesAndGivesWhatAFirstUseGives) {
  auto& library = runtime->Service<TextureLibrary>();
  library.DecodeOnFirstUse = true;
  library.DecodeAheadInBackground();
  const std::vector<std::string> paths = {"art/patient/table.svg", "art/heart/plate.svg", "art/items/scalpel.svg"};
  std::vector<std::shared_ptr<Texture>> textures;
  textures.reserve(paths.size());
  for (const std::string& path : paths) textures.push_back(library.LoadTexture(path));
  // Needed before the worker reaches it: decoded on first use, and the worker leaves it be.
  const std::vector<std::uint8_t> used(textures[2]->Bytes().begin(), textures[2]->Bytes().end());
  const std::uint64_t usedRevision = textures[2]->Revision();
  Frames(TextureLibrary::DECODE_AHEAD_AFTER_FRAMES - 1);
  EXPECT_TRUE(textures[0]->IsDecodePending() && textures[1]->IsDecodePending()) << "decoded during the start";
  for (int frame = 0; frame < 2000 && (textures[0]->IsDecodePending() || textures[1]->IsDecodePending()); ++frame) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    ASSERT_FALSE(textures[i]->IsDecodePending());
    Texture eager;
    ASSERT_TRUE(eager.LoadFile(std::string(SCRUBIN_SOURCE_DIR "/assets/") + paths[i]));
    const auto a = eager.Bytes();
    const auto b = textures[i]->Bytes();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
  }
  EXPECT_EQ(textures[2]->Revision(), usedRevision);
  EXPECT_TRUE(std::equal(used.begin(), used.end(), textures[2]->Bytes().begin()));
}

TEST_F(DeferredDecodeTest, PixelsDecodedElsewhereAreTakenOnlyForThePictureStillAwaited) {
  const std::string path = AssetSvgs().front();
  Texture t;
  ASSERT_TRUE(t.LoadFileOnFirstUse(path));
  std::vector<std::uint8_t> pixels;
  std::string error;
  ASSERT_TRUE(Texture::RasteriseSvg(path, t.Width(), t.Height(), pixels, error)) << error;
  std::vector<std::uint8_t> wrongSize(pixels.begin(), pixels.end() - 4);
  EXPECT_FALSE(t.AdoptPendingPixels(path, std::move(wrongSize)));
  EXPECT_FALSE(t.AdoptPendingPixels(path + ".other", std::vector<std::uint8_t>(pixels)));
  EXPECT_TRUE(t.IsDecodePending());
  EXPECT_TRUE(t.AdoptPendingPixels(path, std::vector<std::uint8_t>(pixels)));
  EXPECT_FALSE(t.IsDecodePending());
  EXPECT_FALSE(t.AdoptPendingPixels(path, std::move(pixels))) << "no longer awaited";
}

TEST_F(DeferredDecodeTest, APictureGoneBeforeItsFirstUseShowsACheckerboardOfItsSize) {
  ExpectErrors();
  Testing::TempDir dir;
  const std::string path = dir.Path() + "/gone.svg";
  {
    std::ofstream out(path);
    out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12"><rect width="20" height="12"/></svg>)";
  }
  Texture t;
  ASSERT_TRUE(t.LoadFileOnFirstUse(path));
  std::filesystem::remove(path);
  EXPECT_EQ(t.GetPixel(0, 11), (Color{1, 0, 1, 1}));
  EXPECT_TRUE(t.IsPlaceholder());
  EXPECT_EQ(t.Width(), 20);
  EXPECT_EQ(t.Height(), 12);
  EXPECT_GE(log.CountErrors(), 1u);
}

TEST_F(DeferredDecodeTest, HeadersWithoutAPlainSizeAreDecodedAtOnce) {
  Testing::TempDir dir;
  const struct {
    const char* What;
    const char* Root;
  } cases[] = {{"no size", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 6">)"},
               {"a percentage", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="6">)"},
               {"other units", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="1in">)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = dir.Path() + "/p.svg";
    {
      std::ofstream out(path);
      out << c.Root << R"(<rect width="10" height="6"/></svg>)";
    }
    Texture eager, t;
    ASSERT_TRUE(eager.LoadFile(path));
    ASSERT_TRUE(t.LoadFileOnFirstUse(path));
    EXPECT_FALSE(t.IsDecodePending());
    EXPECT_EQ(t.Width(), eager.Width());
    EXPECT_EQ(t.Height(), eager.Height());
  }
}

}  // namespace
