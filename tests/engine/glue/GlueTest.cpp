// The engine modules joined up: one authored scene with a component of each module, the camera
// brain driving the main camera, compute textures shown by the renderer, and the showcase scene
// rendered off screen.

#include "app/Registration.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/compute/ComputeShader.h"
#include "engine/compute/ComputeTexture.h"
#include "engine/compute/KernelSet.h"
#include "engine/compute/SampleKernels.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeTextureUpload.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/showcase/Showcase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

class GlueTest : public RuntimeTest {
 protected:
  GlueTest() {
    // The scene texts below name components by their registered type names, so the types must be
    // known before a scene is loaded.
    App::RegisterAllTypes();
    runtime->AssetsRoot = dir.Path();
    InstallSceneLoader(*runtime);
  }
  void Write(const std::string& path, const std::string& text) {
    // A failed ASSERT returns only from this helper; the calling test is marked as failed but
    // carries on to its next line.
    ASSERT_TRUE(Files::WriteAtomic(Files::Join(dir.Path(), path), text));
  }
  SceneObject* Find(const std::string& path) { return ActiveScene().Find(path); }
  TempDir dir;
};

TEST_F(GlueTest, ASceneWithAComponentOfEveryModuleLoadsAndRuns) {
  Texture picture(8, 8, Color::Hex(0xf08a24));
  Files::CreateDirectories(Files::Join(dir.Path(), "art"));
  ASSERT_TRUE(picture.SavePng(Files::Join(dir.Path(), "art/dot.png")));
  // The clip moves x from 0 to 4 over one second, which is the basis for the position expected
  // after half a second.
  Write("anim/slide.clip.json", R"({"tracks": [{"path": "", "property": "position",
    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]})");
  // The zero blend duration lets the brain cut straight to the virtual camera, so no half-blended
  // pose is measured. References use ids, such as the parent "canvas", whereas the test later
  // finds objects by name. The button refers to its own Image through the base type name Graphic.
  Write("scenes/Mixed.json", R"({"objects": [
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "_orthographic": true}, {"type": "CameraBrainOutput", "_defaultBlend": {"Duration": 0, "Curve": "Linear"}}]},
    {"id": "view", "name": "View", "transform": {"position": [1, 9, 2], "rotation": [90, 0, 0]}, "components": [
      {"type": "VirtualCamera", "_priority": 20, "_lens": {"OrthographicSize": 3}}]},
    {"id": "dot", "name": "Dot", "components": [
      {"type": "SpriteRenderer", "_sprite": "art/dot.png", "_sortingOrder": 5},
      {"type": "Animation", "_clips": ["anim/slide.clip.json"]},
      {"type": "AudioSource", "Volume": 0.25}]},
    {"id": "line", "name": "Line", "components": [
      {"type": "LineRenderer", "TextureMode": "Tile", "_positions": [[0, 0, 0], [1, 0, 0]]}, {"type": "TextureScroller", "_speed": [0.5, 0]}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}]},
    {"id": "button", "name": "Button", "parent": "canvas", "components": [
      {"type": "RectTransform", "_sizeDelta": [200, 80]}, {"type": "Image", "_type": "Filled", "_fillMethod": "Horizontal"},
      {"type": "Button", "_targetGraphic": "#button:Graphic"}, {"type": "ShowcaseClickLogger"}]}
  ]})");
  ASSERT_TRUE(runtime->LoadSceneNow("Mixed"));
  // About half a second at 60 frames per second, with one frame more than the 30 used in the
  // expected values below.
  Frames(31);

  SceneObject* camera = Find("Main Camera");
  SceneObject* dot = Find("Dot");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(dot, nullptr);
  // The brain put the main camera where the live virtual camera is, lens included.
  EXPECT_NEAR(camera->GetTransform().Position().y, 9, 1e-4);
  EXPECT_NEAR(camera->GetTransform().Position().z, 2, 1e-4);
  EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->OrthographicSize(), 3);

  auto* sprite = dot->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->GetSprite(), nullptr);
  EXPECT_EQ(sprite->GetSprite()->Texture->Width(), 8);
  EXPECT_EQ(sprite->SortingOrder(), 5);
  // The expected x is 4 * 30 / 60 = 2. One frame moves the object by about 0.067, so the tolerance
  // of 0.1 absorbs a difference of a single frame.
  EXPECT_NEAR(dot->GetTransform().Position().x, 4 * 30.0f / 60, 0.1);  // half-way through the clip
  EXPECT_FLOAT_EQ(dot->GetComponent<AudioSource>()->Volume, 0.25f);

  auto* line = Find("Line")->GetComponent<LineRenderer>();
  EXPECT_EQ(line->TextureMode, LineTextureMode::Tile);
  // At 0.5 per second the offset is about 0.25 after half a second; the lower bound of 0.2 leaves
  // room for a few frames.
  EXPECT_GT(line->GetMaterial().MainTextureOffset.x, 0.2f);

  SceneObject* button = Find("Canvas/Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponent<Ui::Image>()->Type(), Ui::ImageType::Filled);
  // The reference was written with the base type, so this shows that it resolves to the Image on
  // the same object.
  EXPECT_EQ(button->GetComponent<Ui::Button>()->TargetGraphic(), button->GetComponent<Ui::Image>());
}

TEST_F(GlueTest, AComputeShaderAssetNamesItsKernelSetAndItsTextureReachesTheRenderer) {
  // The asset below holds only the name of a kernel set, so that set has to be in the registry
  // before the shader is loaded.
  Compute::RegisterSampleKernels(Compute::KernelRegistry::Global());
  log.Clear();
  Write("compute/sample.compute.json", R"({"type": "ComputeShader", "_kernelSet": "Sample"})");
  auto shader = runtime->Service<AssetCache>().Load<Compute::ComputeShader>("compute/sample.compute.json");
  ASSERT_NE(shader, nullptr);
  ASSERT_TRUE(shader->IsValid());

  auto source = std::make_shared<Compute::ComputeTexture>(16, 8);
  Texture target;
  // The first upload sizes the target and copies everything.
  source->MarkDirty({0, 0, 16, 8});
  EXPECT_EQ(UploadComputeTexture(*source, target), (TextureRect{0, 0, 16, 8}));
  EXPECT_EQ(target.Width(), 16);
  (void)target.TakeDirtyRect();

  // A kernel writes a circle: only its rectangle travels, and it lands on the same pixels.
  const int circle = shader->FindKernel("Circle");
  // The texture is bound to one kernel by its index, while the vectors and the float are set for
  // the shader as a whole.
  shader->SetTexture(circle, "Result", source);
  shader->SetVector("Center", {4, 2, 0, 0});
  shader->SetFloat("Radius", 1.5f);
  shader->SetVector("Color", {1, 0, 0, 1});
  ASSERT_TRUE(shader->Dispatch(circle, 2, 1, 1));
  // Read before the upload, because uploading empties the source's dirty rectangle, as checked
  // below.
  const Compute::PixelRect written = source->DirtyRect();
  ASSERT_FALSE(written.Empty());
  const TextureRect copied = UploadComputeTexture(*source, target);
  EXPECT_EQ(copied, (TextureRect{written.X, written.Y, written.Width, written.Height}));
  // This holds only because the full-size rectangle of the first upload was taken from the target
  // earlier; otherwise it would still be pending here.
  EXPECT_EQ(target.DirtyRect(), copied);
  EXPECT_TRUE(source->DirtyRect().Empty());
  // Storage rows match: pixel (4, 2) from the top is row 8 - 1 - 2 from the bottom.
  EXPECT_EQ(target.GetPixel(4, 8 - 1 - 2), (Color{1, 0, 0, 1}));
  // The circle has centre (4, 2) and radius 1.5, so this far corner must still be clear.
  EXPECT_EQ(target.GetPixel(15, 7), Color::Clear());
  // Nothing new: nothing copied.
  EXPECT_TRUE(UploadComputeTexture(*source, target).Empty());
}

// The showcase, as the executable's --screenshot renders it.
class ShowcaseTest : public RuntimeTest {
 protected:
  ShowcaseTest() {
    App::RegisterAllTypes();
    host = Platform::Host::CreateOffscreen(540, 960);
    // The host is installed into the runtime before any scene is loaded, so the scene draws to the
    // 540 by 960 off-screen target.
    host->Install(*runtime);
    InstallSceneLoader(*runtime);
  }
  // Members of this class are destroyed before those of the base class, so without this line the
  // host would be gone while the runtime it was installed in still exists. Resetting the runtime
  // here reverses that order.
  ~ShowcaseTest() override { runtime.reset(); }

  struct Rgb {
    int R, G, B;
  };
  // Pixel at (x, y) with y counted from the top of the screenshot, as an image viewer shows it.
  Rgb PixelFromTop(int x, int y) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Each call reads back the whole image, even for a single pixel.
    EXPECT_TRUE(runtime->Service<RenderSystem>().Backend().ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Rows are stored from the top, with four bytes per pixel. For (8, 8) the offset is (8 * 540 +
    // 8) * 4 = 17312. Coordinates are not checked, so they must lie inside the image.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static void ExpectColor(Rgb got, int hex, const char* what) {
    // Splits a 0xRRGGBB value into channels: 0x1d4f4c gives 29, 79 and 76. Each channel may then
    // differ by up to 12.
    const int r = (hex >> 16) & 0xff, g = (hex >> 8) & 0xff, b = hex & 0xff;
    EXPECT_NEAR(got.R, r, 12) << what;
    EXPECT_NEAR(got.G, g, 12) << what;
    EXPECT_NEAR(got.B, b, 12) << what;
  }

  std::unique_ptr<Platform::Host> host;
};

TEST_F(ShowcaseTest, RendersEveryElementOverThePatientTable) {
  ASSERT_TRUE(runtime->LoadSceneNow("Showcase"));
  // The scene needs to have been drawn before pixels are read back.
  Frames(3);
  ExpectColor(PixelFromTop(8, 8), 0x1d4f4c, "backdrop");
  ExpectColor(PixelFromTop(100, 420), 0x2f8f8a, "table");
  ExpectColor(PixelFromTop(150, 126), 0xf08a24, "sprite");
  ExpectColor(PixelFromTop(270, 150), 0xf1c6a5, "built-in disc mesh");
  ExpectColor(PixelFromTop(423, 133), 0x5aa9e6, "mesh from a file");
  ExpectColor(PixelFromTop(150, 238), 0xb3202a, "revealed part of the strip");
  // The expected colour equals that of the table sample above: where the strip is not revealed,
  // the table shows through.
  ExpectColor(PixelFromTop(420, 238), 0x2f8f8a, "unrevealed part of the strip");
  ExpectColor(PixelFromTop(90, 655), 0x2f8f8a, "button");
  ExpectColor(PixelFromTop(100, 733), 0x3cc47c, "slider fill");
  // Text: the title's white glyphs over the background.
  int white = 0;
  for (int y = 28; y < 62; ++y)
    for (int x = 130; x < 410; ++x) {
      Rgb p = PixelFromTop(x, y);
      // The condition adds 1 or 0. All three channels must exceed 230, so darker blended glyph
      // edges do not count. The area holds 280 * 34 = 9520 pixels, of which more than 400 must be
      // white.
      white += p.R > 230 && p.G > 230 && p.B > 230;
    }
  EXPECT_GT(white, 400) << "the title is drawn";
}

TEST_F(ShowcaseTest, ClickingTheButtonLogsTheLineTheBrowserTestWaitsFor) {
  ASSERT_TRUE(runtime->LoadSceneNow("Showcase"));
  Frames(2);
  auto& pointer = runtime->Service<PointerInput>();
  // The screenshot test samples the button at 655 from the top; pointer positions count from the
  // bottom, which gives 960 - 655 = 305.
  const Vec2 button{90, 960 - 655};  // pixels with y up
  pointer.PointerDown(0, button);
  Frames(1);
  // Pressing alone must not log anything: the click is complete only when the pointer is released
  // over the button.
  EXPECT_FALSE(log.Contains(ShowcaseClickLogger::MESSAGE));
  pointer.PointerUp(0, button);
  Frames(1);
  EXPECT_TRUE(log.Contains(ShowcaseClickLogger::MESSAGE));
  // A press elsewhere is no click.
  log.Clear();
  pointer.PointerDown(0, {500, 20});
  Frames(1);
  pointer.PointerUp(0, {500, 20});
  Frames(1);
  EXPECT_FALSE(log.Contains(ShowcaseClickLogger::MESSAGE));
}

}  // namespace
}  // namespace Engine::Testing
