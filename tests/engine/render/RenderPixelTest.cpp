// Renders a small scene through the SDL backend's software renderer off screen (no display) and
// checks chosen pixels.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {

struct Rgba {
  int R, G, B, A;
};

class RenderPixelTest : public Testing::RuntimeTest {
 protected:
  RenderPixelTest() {
    auto backend = SdlRenderBackend::CreateOffscreen(540, 960);
    EXPECT_NE(backend, nullptr);
    system = &runtime->Service<RenderSystem>();
    system->SetBackend(std::move(backend));
    SceneObject& o = ActiveScene().CreateObject("Main Camera");
    o.GetTransform().SetPosition({0, 10, 0});
    o.GetTransform().SetEulerAngles({90, 0, 0});
    camera = &o.AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camera->BackgroundColor = Color::Black();
  }

  Rgba PixelAt(int x, int yUp) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(system->Backend().ReadPixels(rgba, w, h));
    int row = h - 1 - yUp;
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba WorldPixel(Vec3 world) {
    Vec3 s = camera->WorldToScreenPoint(world);
    return PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  SceneObject& Object(const char* name, Vec3 position) {
    SceneObject& o = ActiveScene().CreateObject(name);
    o.GetTransform().SetPosition(position);
    return o;
  }

  RenderSystem* system = nullptr;
  Camera* camera = nullptr;
};

void ExpectColor(Rgba got, Rgba want, const char* what) {
  EXPECT_NEAR(got.R, want.R, 8) << what;
  EXPECT_NEAR(got.G, want.G, 8) << what;
  EXPECT_NEAR(got.B, want.B, 8) << what;
}

TEST_F(RenderPixelTest, SceneElementsLandWhereTheCameraProjectsThem) {
  // A red sprite lying on the table.
  auto red = std::make_shared<Texture>(4, 4, Color{1, 0, 0, 1});
  auto sprite = std::make_shared<Sprite>(red, 4.0f);
  SceneObject& s = Object("Sprite", {-1.5f, 0, 2});
  s.GetTransform().SetEulerAngles({90, 0, 0});
  s.AddComponent<SpriteRenderer>().SetSprite(sprite);

  // A green strip revealed over its first half.
  SceneObject& m = Object("Incision", {1.5f, 0, -2});
  auto& mesh = m.AddComponent<MeshRenderer>();
  mesh.SetMesh(std::make_shared<Mesh>(Mesh::Strip(4, 1, 8)));
  mesh.GetMaterial().Kind = MaterialKind::Reveal;
  mesh.GetMaterial().Color = Color{0, 1, 0, 1};
  mesh.GetMaterial().SetFloat(Material::PROGRESS, 0.5f);

  // A yellow line.
  SceneObject& l = Object("Line", {0, 0, 0});
  auto& line = l.AddComponent<LineRenderer>();
  std::vector<Vec3> points = {{-2, 0, -3}, {-0.5f, 0, -3}};
  line.SetPositions(points);
  line.SetWidth(0.3f);
  line.GetMaterial().Color = Color{1, 1, 0, 1};

  // A blue overlay square in the bottom-left corner, over the world.
  DrawList overlay;
  overlay.AddQuad({10, 10, 50, 50}, nullptr, Color{0, 0, 1, 1});
  system->SubmitOverlay(overlay);

  Frames(1);
  ExpectColor(WorldPixel({-1.5f, 0, 2}), {255, 0, 0, 255}, "sprite");
  ExpectColor(WorldPixel({1.5f, 0, -1}), {0, 255, 0, 255}, "revealed half");
  ExpectColor(WorldPixel({1.5f, 0, 1}), {0, 0, 0, 255}, "unrevealed half");
  ExpectColor(WorldPixel({-1.25f, 0, -3}), {255, 255, 0, 255}, "line");
  ExpectColor(PixelAt(35, 35), {0, 0, 255, 255}, "overlay");
  ExpectColor(WorldPixel({0, 0, 0}), {0, 0, 0, 255}, "background");

  // Revealing all of it shows the rest of the strip on the next frame.
  mesh.GetMaterial().SetFloat(Material::PROGRESS, 1);
  Frames(1);
  ExpectColor(WorldPixel({1.5f, 0, 1}), {0, 255, 0, 255}, "fully revealed");
  EXPECT_EQ(system->LastFrame().Overlays, 0);  // the overlay was for one frame only
}

TEST_F(RenderPixelTest, NearerObjectsDrawOverFartherOnesAndSortOrderWins) {
  auto red = std::make_shared<Sprite>(std::make_shared<Texture>(4, 4, Color{1, 0, 0, 1}), 2.0f);
  auto blue = std::make_shared<Sprite>(std::make_shared<Texture>(4, 4, Color{0, 0, 1, 1}), 2.0f);
  SceneObject& high = Object("Near", {0, 2, 0});  // closer to the camera above
  high.GetTransform().SetEulerAngles({90, 0, 0});
  auto& nearRenderer = high.AddComponent<SpriteRenderer>();
  nearRenderer.SetSprite(red);
  SceneObject& low = Object("Far", {0, 0, 0});
  low.GetTransform().SetEulerAngles({90, 0, 0});
  auto& farRenderer = low.AddComponent<SpriteRenderer>();
  farRenderer.SetSprite(blue);
  Frames(1);
  ExpectColor(WorldPixel({0, 0, 0}), {255, 0, 0, 255}, "nearer sprite on top");
  farRenderer.SetSortingOrder(1);
  Frames(1);
  ExpectColor(WorldPixel({0, 0, 0}), {0, 0, 255, 255}, "higher sort order on top");
}

// A screenshot of the off-screen frame goes through its RGB scanlines: the file holds exactly the
// pixels the frame's RGBA read-back gives, blended edges included.
TEST_F(RenderPixelTest, AnOffscreenFrameSavesAsRgbWithThePixelsOfItsReadBack) {
  auto disc = std::make_shared<Texture>(16, 16, Color::Clear());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      disc->SetPixel(x, y, {0.9f, 0.3f * static_cast<float>(x % 4), 0.1f, static_cast<float>((x + y) % 16) / 15.0f});
  SceneObject& o = Object("Disc", {0.3f, 0, -0.2f});
  o.GetTransform().SetEulerAngles({90, 0, 20});
  o.AddComponent<SpriteRenderer>().SetSprite(std::make_shared<Sprite>(disc, 4.0f));
  camera->BackgroundColor = Color{0.1f, 0.3f, 0.3f, 1};
  Frames(1);
  std::vector<std::uint8_t> rgba, scanlines;
  int w = 0, h = 0, sw = 0, sh = 0;
  ASSERT_TRUE(system->Backend().ReadPixels(rgba, w, h));
  ASSERT_TRUE(system->Backend().ReadRgbScanlines(scanlines, sw, sh));
  ASSERT_EQ(sw, w);
  ASSERT_EQ(sh, h);
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(Texture::EncodeRgbScanlinesPng(scanlines, sw, sh, png));
  Texture decoded;
  ASSERT_TRUE(decoded.DecodePng(png));
  ASSERT_EQ(decoded.Width(), w);
  ASSERT_EQ(decoded.Height(), h);
  const auto bytes = decoded.Bytes();
  EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), bytes.begin()));
  // Somewhere the sprite blended into the background: not a picture of one colour.
  EXPECT_NE(std::count(rgba.begin(), rgba.end(), rgba[0]), static_cast<std::ptrdiff_t>(rgba.size() / 4));

  // Scanlines of the wrong length are refused.
  ExpectErrors();
  scanlines.pop_back();
  EXPECT_FALSE(Texture::EncodeRgbScanlinesPng(scanlines, sw, sh, png));
  EXPECT_TRUE(png.empty());
}

// A faded span draws its stretch of a sprite's width (flipped or not) or of a mesh's v at a
// fraction of the alpha.
TEST_F(RenderPixelTest, AFadedSpanOfASpriteOrAStripDrawsOnlyThatStretchFaded) {
  auto red = std::make_shared<Sprite>(std::make_shared<Texture>(4, 4, Color{1, 0, 0, 1}), 1.0f);  // 4 wide
  SceneObject& s = Object("Wound", {0, 0, 0});
  s.GetTransform().SetEulerAngles({90, 0, 0});
  auto& sprite = s.AddComponent<SpriteRenderer>();
  sprite.SetSprite(red);
  sprite.SetFadedSpan(0.25f, 0.5f, 0);
  for (bool flip : {false, true}) {
    sprite.FlipX = flip;
    Frames(1);
    const char* how = flip ? "flipped" : "as drawn";
    ExpectColor(WorldPixel({-1.5f, 0, 0}), {255, 0, 0, 255}, how);
    ExpectColor(WorldPixel({-0.5f, 0, 0}), {0, 0, 0, 255}, how);
    ExpectColor(WorldPixel({0.5f, 0, 0}), {255, 0, 0, 255}, how);
    ExpectColor(WorldPixel({1.5f, 0, 0}), {255, 0, 0, 255}, how);
  }
  sprite.SetFadedSpan(0.5f, 9, 0.5f);  // clamped to the right edge
  Frames(1);
  ExpectColor(WorldPixel({-0.5f, 0, 0}), {255, 0, 0, 255}, "the earlier span is gone");
  ExpectColor(WorldPixel({1.5f, 0, 0}), {128, 0, 0, 255}, "half faded up to the edge");
  sprite.ClearFadedSpan();
  Frames(1);
  ExpectColor(WorldPixel({1.5f, 0, 0}), {255, 0, 0, 255}, "cleared");

  // A strip (z = -2 to 2, beside the sprite) fades along its v: from its start to its middle.
  SceneObject& m = Object("Strip", {2.5f, 0, -2});
  auto& mesh = m.AddComponent<MeshRenderer>();
  mesh.SetMesh(std::make_shared<Mesh>(Mesh::Strip(4, 0.5f, 8)));
  mesh.GetMaterial().Color = Color{0, 1, 0, 1};
  mesh.SetFadedSpan(0, 0.5f, 0);
  Frames(1);
  ExpectColor(WorldPixel({2.5f, 0, -1.5f}), {0, 0, 0, 255}, "the strip's faded start");
  ExpectColor(WorldPixel({2.5f, 0, 1.5f}), {0, 255, 0, 255}, "the strip's end as usual");
}

TEST_F(RenderPixelTest, ATiledSpriteLaysItsPictureSideBySideAndFadesAcrossTheWhole) {
  // 2 × 1 texels, white then red, half a unit each: three tiles across, two down, centred.
  auto picture = std::make_shared<Texture>(2, 1, Color::White());
  picture->SetPixel(1, 0, Color{1, 0, 0, 1});
  SceneObject& s = Object("Floor", {0, 0, 0});
  s.GetTransform().SetEulerAngles({90, 0, 0});
  auto& sprite = s.AddComponent<SpriteRenderer>();
  sprite.SetSprite(std::make_shared<Sprite>(picture, 2.0f));
  sprite.TilesX = 3;
  sprite.TilesY = 2;
  Frames(1);
  const Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255}, black{0, 0, 0, 255};
  auto across = [](int i) { return -1.75f + 0.5f * static_cast<float>(i); };
  for (float z : {-0.25f, 0.25f}) {
    const Rgba row[] = {black, white, red, white, red, white, red, black};
    for (int i = 0; i < 8; ++i) ExpectColor(WorldPixel({across(i), 0, z}), row[i], "tiled row");
  }
  ExpectColor(WorldPixel({0.25f, 0, 0.75f}), black, "two tiles down, no more");
  ExpectColor(WorldPixel({0.25f, 0, -0.75f}), black, "two tiles up, no more");
  // The right half of the whole rectangle (the middle tile's red and the last tile) fades out.
  sprite.SetFadedSpan(0.5f, 1, 0);
  Frames(1);
  const Rgba faded[] = {black, white, red, white, black, black, black, black};
  for (int i = 0; i < 8; ++i) ExpectColor(WorldPixel({across(i), 0, 0.25f}), faded[i], "faded half");
  // Counts outside 1..64 are held to it.
  sprite.ClearFadedSpan();
  sprite.TilesX = 0;
  sprite.TilesY = -4;
  Frames(1);
  ExpectColor(WorldPixel({-0.25f, 0, 0.1f}), white, "one tile");
  ExpectColor(WorldPixel({0.25f, 0, 0.1f}), red, "one tile");
  ExpectColor(WorldPixel({-0.75f, 0, 0.1f}), black, "only one tile");
}

TEST_F(RenderPixelTest, TextureRepeatAndDirtyUpdatesReachTheScreen) {
  // Left half white, right half red; scaled by 2 the picture repeats twice across the quad.
  auto texture = std::make_shared<Texture>(8, 1, Color::White());
  for (int x = 4; x < 8; ++x) texture->SetPixel(x, 0, Color{1, 0, 0, 1});
  SceneObject& m = Object("Quad", {0, 0, 0});
  auto& mesh = m.AddComponent<MeshRenderer>();
  mesh.SetMesh(std::make_shared<Mesh>(Mesh::Quad(4, 4)));
  mesh.GetMaterial().MainTexture = texture;
  mesh.GetMaterial().MainTextureScale = {2, 1};
  Frames(1);
  ExpectColor(WorldPixel({-1.5f, 0, 0}), {255, 255, 255, 255}, "first repeat, left");
  ExpectColor(WorldPixel({-0.5f, 0, 0}), {255, 0, 0, 255}, "first repeat, right");
  ExpectColor(WorldPixel({0.5f, 0, 0}), {255, 255, 255, 255}, "second repeat, left");
  ExpectColor(WorldPixel({1.5f, 0, 0}), {255, 0, 0, 255}, "second repeat, right");
  for (const auto& v : system->World().Vertices()) {
    EXPECT_GE(v.Uv.x, 0);
    EXPECT_LE(v.Uv.x, 1);
  }
  // Changing a pixel after the first upload shows on the next frame.
  for (int x = 0; x < 4; ++x) texture->SetPixel(x, 0, Color{0, 1, 0, 1});
  Frames(1);
  ExpectColor(WorldPixel({-1.5f, 0, 0}), {0, 255, 0, 255}, "updated pixel");
}

TEST_F(RenderPixelTest, MissingPictureDrawsAVisiblePlaceholderAndLogsOnce) {
  ExpectErrors();
  auto& library = runtime->Service<TextureLibrary>();
  auto sprite = library.LoadSprite("art/no-such-picture.png");
  EXPECT_TRUE(sprite->Texture->IsPlaceholder());
  EXPECT_EQ(library.LoadSprite("art/no-such-picture.png"), sprite);
  EXPECT_EQ(log.CountErrors(), 1u);
  sprite->PixelsPerUnit = 4;  // 16 px -> 4 world units
  SceneObject& s = Object("Missing", {0, 0, 0});
  s.GetTransform().SetEulerAngles({90, 0, 0});
  s.AddComponent<SpriteRenderer>().SetSprite(sprite);
  Frames(1);
  int magenta = 0;
  for (float x = -1.5f; x <= 1.5f; x += 0.5f) {
    Rgba p = WorldPixel({x, 0, 0.2f});
    if (p.R > 200 && p.G < 50 && p.B > 200) ++magenta;
  }
  EXPECT_GT(magenta, 0);
}

TEST_F(RenderPixelTest, TextIsDrawnInTheOverlay) {
  DrawList overlay;
  DrawText text;
  text.Text = "Level 1";
  text.FontSize = 64;
  text.Tint = Color::White();
  text.Rect = {0, 400, 540, 160};
  overlay.AddText(text);
  system->SubmitOverlay(overlay);
  Frames(1);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(system->Backend().ReadPixels(rgba, w, h));
  int bright = 0, outside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool lit = rgba[(static_cast<std::size_t>(y) * w + x) * 4] > 128;
      int yUp = h - 1 - y;
      if (lit && yUp >= 400 && yUp < 560) ++bright;
      if (lit && (yUp < 400 || yUp >= 560)) ++outside;
    }
  EXPECT_GT(bright, 200);
  EXPECT_EQ(outside, 0);
}

}  // namespace
