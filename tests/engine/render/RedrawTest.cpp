// Redraw skipping: a frame whose picture did not change is not sent to the backend; any visible
// change (and only a visible one) draws exactly one more frame.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Engine;

namespace {

class RedrawTest : public Testing::RuntimeTest {
 public:
  RedrawTest() {
    auto backend = std::make_unique<NullRenderBackend>();
    backend->CountGeometry = true;  // draws (counts), so the system builds and compares frames
    Backend = backend.get();
    Render().SetBackend(std::move(backend));
    SceneObject& cam = ActiveScene().CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 10, 0});
    cam.GetTransform().SetEulerAngles({90, 0, 0});
    MainCamera = &cam.AddComponent<Camera>();
    MainCamera->SetOrthographic(true);
    Pixels = std::make_shared<Texture>(8, 8, Color::White());
    SceneObject& o = ActiveScene().CreateObject("Sprite");
    o.GetTransform().SetEulerAngles({90, 0, 0});
    Drawing = &o.AddComponent<SpriteRenderer>();
    Drawing->SetSprite(std::make_shared<Sprite>(Pixels, 8.0f));
    Frames(3);
  }
  RenderSystem& Render() { return runtime->Service<RenderSystem>(); }
  Runtime& Run() { return *runtime; }
  int Drawn() const { return Backend->FramesEnded; }

  NullRenderBackend* Backend = nullptr;
  Camera* MainCamera = nullptr;
  SpriteRenderer* Drawing = nullptr;
  std::shared_ptr<Texture> Pixels;
};

TEST_F(RedrawTest, AStaticScreenIsDrawnOnceAndThenNoMore) {
  const int first = Drawn();
  EXPECT_EQ(first, 1);
  Frames(120);
  EXPECT_EQ(Drawn(), first);
  EXPECT_FALSE(Render().LastFrame().Drawn);
  // The frame is still described while skipped.
  EXPECT_EQ(Render().LastFrame().WorldTriangles, 2);
}

TEST_F(RedrawTest, EachVisibleChangeDrawsExactlyOneFrame) {
  struct Change {
    std::string What;
    std::function<void(RedrawTest&)> Apply;
  };
  const Change changes[] = {
      {"a transform moves",
       [](RedrawTest& t) {
         t.Drawing->GetTransform().SetPosition({0.5f, 0, 0});
       }},
      {"a tint changes",
       [](RedrawTest& t) {
         t.Drawing->Color = Color{1, 0, 0, 1};
       }},
      {"a material value changes",
       [](RedrawTest& t) {
         t.Drawing->GetMaterial().Color = Color{0, 1, 0, 1};
       }},
      {"a texture's pixels change", [](RedrawTest& t) { t.Pixels->SetPixel(1, 1, Color::Black()); }},
      {"the camera moves",
       [](RedrawTest& t) {
         t.MainCamera->GetTransform().SetPosition({0.25f, 10, 0});
       }},
      {"the clear colour changes", [](RedrawTest& t) { t.MainCamera->BackgroundColor = Color::Black(); }},
      {"the renderer is disabled", [](RedrawTest& t) { t.Drawing->SetEnabled(false); }},
      {"the screen is resized", [](RedrawTest& t) { t.Run().Screen.Width = 600; }},
      {"the system is told its output was lost", [](RedrawTest& t) { t.Render().Invalidate(); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.What);
    const int before = Drawn();
    change.Apply(*this);
    Frames(10);
    EXPECT_EQ(Drawn(), before + 1);
  }
}

TEST_F(RedrawTest, ChangesThatLeaveThePictureAloneDrawNothing) {
  const int before = Drawn();
  Drawing->GetTransform().SetPosition(Drawing->GetTransform().Position());  // same place
  Pixels->SetPixel(100, 100, Color::Black());                               // outside: dropped
  Drawing->Color = Drawing->Color;
  Frames(10);
  EXPECT_EQ(Drawn(), before);
}

TEST_F(RedrawTest, OverlaysAreComparedToo) {
  DrawList list;
  list.AddQuad({10, 10, 20, 20}, nullptr, Color::White());
  DrawText text;
  text.Text = "12";
  list.AddText(text);
  auto submit = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Render().SubmitOverlay(list);
      Frames(1);
    }
  };
  const int before = Drawn();
  submit(5);
  EXPECT_EQ(Drawn(), before + 1);  // the overlay appeared
  list.Texts[0].Text = "13";
  submit(5);
  EXPECT_EQ(Drawn(), before + 2);  // its text changed
  list.Vertices[0].Position.x = 11;
  submit(5);
  EXPECT_EQ(Drawn(), before + 3);  // a vertex moved
  Frames(5);
  EXPECT_EQ(Drawn(), before + 4);  // it is gone
}

TEST_F(RedrawTest, LiveParticlesKeepDrawingUntilTheyAreGone) {
  auto& effect = ActiveScene().CreateObject("Poof").AddComponent<ParticleEffect>();
  effect.PlayOnAwake = false;
  effect.EmissionRate = 0;
  effect.StartSpeed = 1;
  effect.StartLifetime = 0.5f;
  effect.Duration = 0.5f;
  effect.Bursts = {{0, 4}};
  effect.Play();
  const int before = Drawn();
  Frames(20);
  EXPECT_EQ(Drawn(), before + 20);  // moving particles: every frame differs
  Frames(60);                       // they die, one frame shows them gone
  const int settled = Drawn();
  Frames(30);
  EXPECT_EQ(Drawn(), settled);
}

TEST_F(RedrawTest, DrawAlwaysDrawsAndSkippingCanBeSwitchedOff) {
  const int before = Drawn();
  Render().Draw();
  EXPECT_EQ(Drawn(), before + 1);
  Render().SkipUnchangedFrames = false;
  Frames(5);
  EXPECT_EQ(Drawn(), before + 6);
  EXPECT_EQ(Render().FramesDrawn(), static_cast<std::uint64_t>(Drawn()));
}

}  // namespace
