/*
 * Checks the blood-wiping code at two levels. The painter tests build a TexturePainter on a mask
 * of known texels, run the brush and compare cleared texels and progress shares. The operation
 * tests load a JSON scene, put in a recording window manager and follow BlotWithGauzeOperation
 * from Init through StartOperation to completion. Requested progress arrives from the compute
 * device some frames later, so tests hold or finish the device's copies themselves to fix when a
 * result can arrive.
 */
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/compute/Compute.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/operations/gauze/BlotWithGauzeOperation.h"
#include "game/operations/gauze/GauzeKernels.h"
#include "game/operations/gauze/TexturePainter.h"
#include "game/ui/windows/Window.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Compute::ComputeDevice;
using Engine::Compute::ComputeShader;
using Engine::Compute::Rgba8;

// Alpha is the amount of blood on a texel: 255 is untouched, 0 is cleared. The counts in these
// tests look at no other channel.
constexpr Rgba8 BLOOD{179, 32, 42, 255};

// A mask of w × h texels; `clean(x, row)` (row 0 at the top) says which start cleared.
std::shared_ptr<Engine::Texture> MakeMask(int w, int h, const std::function<bool(int, int)>& clean) {
  auto texture = std::make_shared<Engine::Texture>(w, h);
  std::vector<std::uint8_t> bytes;
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      bytes.insert(bytes.end(), {BLOOD.R, BLOOD.G, BLOOD.B, static_cast<std::uint8_t>(clean(x, row) ? 0 : 255)});
    }
  texture->SetBytes(bytes);
  return texture;
}

// Only alpha 0 counts. A texel that has lost part of its blood, say with 24 of 255 left, is still
// bloody.
int ClearedTexels(const TexturePainter& painter) {
  int cleared = 0;
  for (const Rgba8& p : painter.MaskTexture()->Pixels()) cleared += p.A == 0 ? 1 : 0;
  return cleared;
}

// Stores what an awaited progress task gives.
Engine::Task<> Capture(Engine::Task<float> task, std::shared_ptr<std::optional<float>> out) {
  *out = co_await std::move(task);
}

class PainterTest : public Engine::Testing::RuntimeTest {
 protected:
  PainterTest() { RegisterGameAndEngineTypes(); }

  // The painter is configured fully before Init(), which must succeed here. The scene owns the
  // object, so a test calling this in a loop adds a new painter beside the earlier ones.
  TexturePainter& MakePainter(std::shared_ptr<Engine::Texture> mask, int radius = 3, float speed = 1) {
    Engine::SceneObject& area = ActiveScene().CreateObject("Area");
    auto& mesh = area.AddComponent<Engine::MeshRenderer>();
    auto& painter = area.AddComponent<TexturePainter>();
    painter.Setup(std::make_shared<ComputeShader>(GAUZE_KERNEL_SET), std::move(mask), &mesh);
    painter.SetPaintRadius(radius);
    painter.SetSuctionSpeed(speed);
    EXPECT_TRUE(painter.Init());
    return painter;
  }

  // The returned box is empty until the read-back arrives. It is shared with the coroutine, which
  // runs detached after Forget, so either side may outlive the other.
  std::shared_ptr<std::optional<float>> Request(TexturePainter& painter) {
    auto out = std::make_shared<std::optional<float>>();
    Capture(painter.RequestProgress(), out).Forget("capture");
    return out;
  }
};

// 100 / 8 = 12.5 and 70 / 8 = 8.75 must round up to 13 and 9 groups; rounded down, columns 96 to
// 99 and rows 64 to 69 would be neither counted nor painted. The cases put clean texels there on
// purpose.
TEST_F(PainterTest, MasksWhoseSizeIsNotAMultipleOfTheGroupAreCountedToTheLastRowAndColumn) {
  constexpr int W = 100, H = 70;  // 8 × 8 groups: 12.5 × 8.75
  struct Case {
    const char* Name;
    std::function<bool(int, int)> Clean;
    int Expected;
  };
  // The last case is two overlapping strips: 4 columns of 70 plus 6 rows of 100, less the 4 x 6
  // corner counted twice, 280 + 600 - 24 = 856 texels.
  const Case cases[] = {
      {"all bloody", [](int, int) { return false; }, 0},
      {"all clean", [](int, int) { return true; }, W * H},
      {"last column", [](int x, int) { return x == W - 1; }, H},
      {"last row", [](int, int row) { return row == H - 1; }, W},
      {"the partial groups", [](int x, int row) { return x >= 96 || row >= 64; }, 4 * H + 6 * W - 4 * 6},
  };
  for (const Case& c : cases) {
    TexturePainter& painter = MakePainter(MakeMask(W, H, c.Clean));
    EXPECT_EQ(painter.ThreadGroupsX(), 13) << c.Name;
    EXPECT_EQ(painter.ThreadGroupsY(), 9) << c.Name;
    EXPECT_EQ(ClearedTexels(painter), c.Expected) << c.Name << ": the start mask is the source, to its edge";
    EXPECT_FLOAT_EQ(painter.GetProgress(), static_cast<float>(c.Expected) / (W * H)) << c.Name;
    painter.PaintAll();
    EXPECT_EQ(ClearedTexels(painter), W * H) << c.Name << ": painting all clears the last row and column too";
    EXPECT_FLOAT_EQ(painter.GetProgress(), 1.0f) << c.Name;
  }
}

// A brush of radius 3 covers the texels with dx * dx + dy * dy <= 9, 29 in all. At u = 1 the
// centre is column 100, one past the last, so columns 97, 98 and 99 keep 1 + 5 + 5 = 11 of them.
// At u = -0.02 the centre is column -2, leaving 5 + 1 = 6 in columns 0 and 1. Huge and NaN
// coordinates have no usable texel index and must paint nothing.
TEST_F(PainterTest, TheBrushIsClippedToTheTextureAtAndBeyondItsBorders) {
  constexpr int W = 100, H = 70;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Engine::Vec2 Uv;
    int Cleared;  // radius 3 around the texel's centre, inside the texture
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, 29},   // a whole disc
      {{1, 0.5f}, 11},      // u = 1: the texel just past the right edge
      {{0, 0}, 11},         // the bottom-left corner: a quarter disc with its axes
      {{1, 1}, 4},          // past the top-right corner
      {{-0.02f, 0.5f}, 6},  // two texels left of the texture
      {{1.2f, 0.5f}, 0},    // out of reach
      {{1e9f, -1e9f}, 0},   // far outside: no overflow, nothing painted
      {{nan, 0.5f}, 0},
  };
  for (const Case& c : cases) {
    TexturePainter& painter = MakePainter(MakeMask(W, H, [](int, int) { return false; }));
    painter.Paint(c.Uv);
    EXPECT_EQ(ClearedTexels(painter), c.Cleared) << c.Uv.x << ", " << c.Uv.y;
  }
}

TEST_F(PainterTest, PaintingLowersTheBloodBySuctionSpeedPerDispatchWhereTheFingerStays) {
  // 0.3 * 255 = 76.5 is taken as 77, so alpha goes 255, 178, 101, 24 and then 0, held there and
  // not wrapped. The disc of radius 4 has 49 texels. With v = 0.5 the centre is row 32 from the
  // bottom, which is row 31 from the top, hence GetPixel(32, 31).
  TexturePainter& painter = MakePainter(MakeMask(64, 64, [](int, int) { return false; }), 4, 0.3f);
  const Engine::Vec2 uv{0.5f, 0.5f};
  painter.Paint(uv);
  EXPECT_EQ(painter.MaskTexture()->GetPixel(32, 31).A, 255 - 77) << "0.3 of full per dispatch";
  EXPECT_EQ(ClearedTexels(painter), 0);
  for (int i = 0; i < 3; ++i) painter.Paint(uv);
  EXPECT_EQ(ClearedTexels(painter), 49) << "four dispatches clear the disc";
  EXPECT_EQ(painter.MaskTexture()->GetPixel(32, 31).A, 0);
  EXPECT_EQ(painter.MaskTexture()->GetPixel(40, 31).A, 255) << "outside the radius nothing changes";
}

// Ten clean columns of 40 make the start share 0.25. Holding the copies separates the request from
// its arrival, so the PaintAll in between would show as 1 if the result were measured late.
TEST_F(PainterTest, TheReadBackArrivesOneOrMoreFramesLaterWithoutTheMainThreadWaiting) {
  TexturePainter& painter = MakePainter(MakeMask(40, 40, [](int x, int) { return x < 10; }));
  auto& device = runtime->Service<ComputeDevice>();
  device.HoldCopies(true);
  auto first = Request(painter);
  EXPECT_FALSE(first->has_value()) << "never in the frame it was asked";
  // The mask changes after the request: the result is the mask as it was asked for.
  painter.PaintAll();
  Frames(3);
  EXPECT_FALSE(first->has_value()) << "a late copy keeps the result waiting, not the frame";
  device.HoldCopies(false);
  device.FinishCopies();  // the copying thread's work, made here so the test does not race it
  for (int i = 0; i < 10 && !first->has_value(); ++i) Frames(1);
  ASSERT_TRUE(first->has_value());
  EXPECT_FLOAT_EQ(**first, 0.25f);
  EXPECT_FLOAT_EQ(painter.LastProgress(), 0.25f);

  // The mask is fully clean by now, so a share of 0.25 can only be the remembered one; the request
  // after it, with no error injected, reads the real 1.
  device.InjectReadbackError("lost");
  auto failed = Request(painter);
  for (int i = 0; i < 10 && !failed->has_value(); ++i) Frames(1);
  ASSERT_TRUE(failed->has_value());
  EXPECT_FLOAT_EQ(**failed, 0.25f) << "an error keeps the last share";
  EXPECT_TRUE(log.Contains("Progress not retrieved"));

  auto next = Request(painter);
  device.FinishCopies();
  for (int i = 0; i < 10 && !next->has_value(); ++i) Frames(1);
  ASSERT_TRUE(next->has_value());
  EXPECT_FLOAT_EQ(**next, 1.0f) << "the next request goes on";
}

// The mask is wholly clean, so a result taken from the held copy would be 1; the expected 0 shows
// that the copy was not used. The awaiting coroutine must still be resumed, or its caller would
// wait for ever.
TEST_F(PainterTest, ARequestOutlivingItsPainterEndsWithTheLastShareAndTouchesNothing) {
  TexturePainter& painter = MakePainter(MakeMask(40, 40, [](int, int) { return true; }));
  (void)painter.GetProgress();
  auto& device = runtime->Service<ComputeDevice>();
  device.HoldCopies(true);
  auto pending = Request(painter);
  Engine::SceneObject::Destroy(&painter.Owner());
  Frames(2);
  device.HoldCopies(false);
  device.FinishCopies();
  for (int i = 0; i < 5 && !pending->has_value(); ++i) Frames(1);
  ASSERT_TRUE(pending->has_value());
  EXPECT_FLOAT_EQ(**pending, 0.0f) << "the share read before, not the copy of a released buffer";
}

// ---- the operation -------------------------------------------------------------------------

constexpr const char* SCENE = R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 5}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [1.5, 0.6, -3]}},
    {"id": "area", "name": "Area", "layer": 8, "transform": {"position": [0, 0.1, 0]},
     "components": [
       {"type": "MeshCollider", "_mesh": "meshes/sandbox/wound.mesh.json"},
       {"type": "MeshRenderer", "_mesh": "meshes/sandbox/wound.mesh.json"},
       {"type": "TexturePainter", "_shader": "shaders/gauze.shader.json", "_sourceMask": "art/gauze/blood-mask.svg",
        "_mesh": "#area:MeshRenderer", "_paintRadius": 28}]},
    {"id": "blot", "name": "Blot",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/gauze-1.item.json", "items/gauze.instrument.json"]},
       {"type": "BlotWithGauzeOperation", "_painter": "#area:TexturePainter", "_layerMask": 256,
        "_tutorialWindow": "windows/Tutorial.window.json"}]}
  ]
})";

// Records the requests and opens nothing. The data pointer is noted as "tutorial" or "none", so a
// request made without window data stands out in the compared list.
class FakeWindows : public DarirUreDuvideder::UserInterfaceManager::IWindowsManager {
 public:
  using WindowData = DarirUreDuvideder::UserInterfaceManager::WindowData;
  DarirUreDuvideder::UserInterfaceManager::Window* CurrentWindow() const override { return nullptr; }
  void Setup(Engine::Di::Container&, Engine::Ref<Engine::Ui::Canvas>) override {}
  void OpenWindow(const std::shared_ptr<WindowData>& data, bool closeLast) override {
    Calls.push_back(std::string("open ") + (data ? "tutorial" : "none") + (closeLast ? " closing" : ""));
  }
  void OpenPreviousWindow(bool) override {}
  void CloseWindow(const std::shared_ptr<WindowData>& data) override {
    Calls.push_back(std::string("close ") + (data ? "tutorial" : "none"));
  }
  void CloseCurrentWindow() override {}
  std::vector<std::string> Calls;
};

class BlotTest : public GameTesting::OperationSceneTest {
 protected:
  // Leaves Init and StartOperation to the tests, since one looks at the state between them.
  // Construct has to come first because the start asks the window manager for the tutorial. The
  // operation's layer mask of 256 is 1 << 8, which picks out the area's layer 8.
  BlotTest() {
    LoadScene(SCENE, "gauze-test");
    blot = ActiveScene().Find("Blot")->GetComponent<BlotWithGauzeOperation>();
    painter = blot->Painter();
    windows = std::make_shared<FakeWindows>();
    blot->Construct(windows);
  }

  // Started as the operations manager starts it: the completion handler comes after the start.
  void Start() {
    blot->Init(spawn, nullptr);
    blot->StartOperation();
    blot->onComplete.Add([this](Operation&) { ++completions; });
  }
  Engine::Vec2 ScreenOf(Engine::Vec3 world) {
    const Engine::Vec3 p = Engine::Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Engine::PointerInput& Pointer() { return runtime->Service<Engine::PointerInput>(); }

  BlotWithGauzeOperation* blot = nullptr;
  TexturePainter* painter = nullptr;
  std::shared_ptr<FakeWindows> windows;
  int completions = 0;
};

// Does by hand what Start() does, to look between the steps: Init shows the mesh and measures the
// start share. The completion must not come from PaintAll itself but from a later read-back.
TEST_F(BlotTest, ItCompletesFromTheMonitorAFrameOrMoreAfterTheShareIsReachedNeverInsideItsStart) {
  ASSERT_NE(painter, nullptr);
  EXPECT_FALSE(painter->Mesh()->Enabled()) << "hidden until Init";
  blot->Init(spawn, nullptr);
  EXPECT_TRUE(painter->Mesh()->Enabled());
  const float start = blot->StartProgress();
  EXPECT_GT(start, 0.0f) << "the skin around the blood starts clean";
  EXPECT_LT(start, 0.8f);
  blot->StartOperation();
  blot->onComplete.Add([this](Operation&) { ++completions; });
  EXPECT_EQ(windows->Calls, std::vector<std::string>{"open tutorial"}) << "opened without closing the one below";
  Frames(5);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(blot->Progress(), 0.0f);

  painter->PaintAll();
  EXPECT_EQ(completions, 0) << "the share arrives with a later read-back";
  // Finishing the copies before each frame keeps the wait independent of thread timing, and the
  // 10-frame limit keeps a missing completion from hanging the test.
  for (int i = 0; i < 10 && completions == 0; ++i) {
    runtime->Service<ComputeDevice>().FinishCopies();
    Frames(1);
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(blot->Progress(), 1.0f) << "clamped";
  EXPECT_FALSE(blot->IsMonitoring());
  EXPECT_EQ(blot->CurrentInstrument(), nullptr);
  Frames(5);
  EXPECT_EQ(completions, 1);
}

// A painter that could not start (no shader here) cannot measure the area: the operation says so
// once and completes, instead of saying "Progress not retrieved" every frame and holding the
// level up for ever.
TEST_F(BlotTest, APainterThatFailedToStartIsSaidOnceAndTheOperationCompletes) {
  ExpectErrors();
  painter->Setup(nullptr, MakeMask(10, 10, [](int, int) { return false; }), painter->Mesh());
  Start();
  EXPECT_FALSE(painter->IsReady());
  // Taken after the start, so errors from the painter's own failure are left out of the +1 below.
  // Thirty frames give a message repeated per frame the chance to show.
  const std::size_t afterStart = log.CountErrors();
  Frames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(log.CountErrors(), afterStart + 1) << "one error for the operation";
  EXPECT_TRUE(log.ContainsError("could not start"));
  EXPECT_FALSE(log.Contains("Progress not retrieved"));
}

// Progress is measured from the start share, so a start already at the threshold leaves no range
// to divide by. With 100 texels the whole mask is clean; with 80 the first eight rows of ten are,
// a share of 0.8.
TEST_F(BlotTest, AnAreaCleanEnoughAtTheStartCompletesOnTheFirstReadNotInsideTheStart) {
  struct Case {
    int CleanTexels;  // of 100
    float StartShare;
  };
  for (const Case c : {Case{100, 1.0f}, Case{80, 0.8f}}) {
    // Reloading replaces the objects, so the spawn, operation and painter pointers are fetched
    // again; the window recorder is the test's own and is reused.
    EXPECT_TRUE(runtime->LoadSceneNow("gauze-test"));
    spawn = &ActiveScene().Find("Spawn")->GetTransform();
    blot = ActiveScene().Find("Blot")->GetComponent<BlotWithGauzeOperation>();
    painter = blot->Painter();
    blot->Construct(windows);
    completions = 0;
    const int clean = c.CleanTexels;
    painter->Setup(std::make_shared<ComputeShader>(GAUZE_KERNEL_SET),
                   MakeMask(10, 10, [clean](int x, int row) { return row * 10 + x < clean; }), painter->Mesh());
    Start();
    EXPECT_FLOAT_EQ(blot->StartProgress(), c.StartShare);
    EXPECT_EQ(completions, 0) << c.CleanTexels;
    EXPECT_FLOAT_EQ(blot->Progress(), 0.0f) << "a start share at or above the threshold reads 0";
    for (int i = 0; i < 10 && completions == 0; ++i) {
      runtime->Service<ComputeDevice>().FinishCopies();
      Frames(1);
    }
    EXPECT_EQ(completions, 1) << c.CleanTexels << ": nothing left to blot must not hold the level up";
  }
}

// One pass destroys the operation, the other the painter, both while a read-back is held. PaintAll
// has already cleared the mask, so a result that still got through would complete the operation
// and be counted.
TEST_F(BlotTest, TheMonitorEndsWithItsOperationOrPainterAndNeverTouchesAReleasedBuffer) {
  for (const bool destroyPainter : {false, true}) {
    if (destroyPainter) {
      // A fresh scene: the first pass destroyed the operation.
      EXPECT_TRUE(runtime->LoadSceneNow("gauze-test"));
      spawn = &ActiveScene().Find("Spawn")->GetTransform();
      blot = ActiveScene().Find("Blot")->GetComponent<BlotWithGauzeOperation>();
      painter = blot->Painter();
      blot->Construct(windows);
    }
    Start();
    auto& device = runtime->Service<ComputeDevice>();
    device.HoldCopies(true);
    Frames(2);
    ASSERT_TRUE(blot->IsMonitoring());
    painter->PaintAll();  // a read-back now would complete it
    Engine::SceneObject::Destroy(destroyPainter ? &painter->Owner() : &blot->Owner());
    Frames(1);
    device.HoldCopies(false);
    device.FinishCopies();
    Frames(5);
    EXPECT_EQ(completions, 0) << (destroyPainter ? "painter" : "operation") << " destroyed mid-request";
    // Asked in this pass alone: in the other, blot points to the destroyed operation.
    if (destroyPainter) {
      EXPECT_FALSE(blot->IsMonitoring());
    }
  }
}

// The scene has no UIInput component, so the pointer sets where the finger is and the events are
// raised by hand. The area reaches 1.4 either side of the origin, which puts (3.5, 3.5) off it and
// maps x = 0.2 to u = 1.6 / 2.8, about 0.571.
TEST_F(BlotTest, TouchesOnTheAreaPaintAndDropTheGauzeOffItTheGauzeRidesAtSpawnHeight) {
  Start();
  const float spawnHeight = spawn->Position().y;
  const Engine::Vec2 onArea = ScreenOf({0.2f, 0.1f, 0.3f});
  const Engine::Vec2 offArea = ScreenOf({3.5f, 0.0f, 3.5f});

  Pointer().PointerDown(0, offArea);
  Frames(1);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open tutorial"})) << "too soon to close the tutorial";
  UIInput::onPointerDown.Raise();
  EXPECT_FALSE(blot->IsPainting());
  EXPECT_FLOAT_EQ(blot->TargetPositionController->Value().y, spawnHeight);

  Pointer().PointerMove(0, onArea);
  Frames(1);
  UIInput::onDrag.Raise(InputType::Right, 3);
  EXPECT_TRUE(blot->IsPainting());
  EXPECT_NEAR(blot->TargetPositionController->Value().y, 0.1f, 1e-4f) << "down on the surface";
  EXPECT_NEAR(blot->TextureCoord().x, (0.2f + 1.4f) / 2.8f, 1e-3f);
  EXPECT_NEAR(blot->TextureCoord().y, (0.3f + 1.4f) / 2.8f, 1e-3f);
  const int before = ClearedTexels(*painter);
  // A texel needs four dispatches at 0.3 to reach 0, so five frames are enough for some to count
  // as cleared.
  Frames(5);  // held still: the same spot keeps clearing (0.3 of full per frame)
  EXPECT_GT(ClearedTexels(*painter), before);

  Pointer().PointerMove(0, offArea);
  Frames(1);
  UIInput::onDrag.Raise(InputType::Right, 3);
  EXPECT_FALSE(blot->IsPainting()) << "a drag off the area stops painting";
  EXPECT_FLOAT_EQ(blot->TargetPositionController->Value().y, spawnHeight);
  const int after = ClearedTexels(*painter);
  Frames(3);
  EXPECT_EQ(ClearedTexels(*painter), after);

  // The close needs a fresh press, so the finger is lifted before the wait.
  Pointer().PointerUp(0, offArea);
  Frames(1);
  UIInput::onPointerUp.Raise();
  Frames(50);  // time to read it
  Pointer().PointerDown(0, onArea);
  Frames(1);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open tutorial", "close tutorial"}))
      << "a new press anywhere once it could be read closes it";
  Pointer().PointerUp(0, onArea);
  Frames(1);
  Pointer().PointerDown(0, onArea);
  Frames(1);
  EXPECT_EQ(windows->Calls.size(), 2u) << "closed once";
}

// The finger goes down a frame before the start, so the tutorial opens under a press that is not
// new. Even 120 frames, more than twice the wait that allowed closing in the test above, must not
// close it.
TEST_F(BlotTest, AFingerStillDownAtTheStartLeavesTheTutorialOpen) {
  Pointer().PointerDown(0, ScreenOf({3.5f, 0.0f, 3.5f}));  // the press on the target button
  Frames(1);
  Start();
  Frames(120);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open tutorial"}));
  EXPECT_FALSE(blot->TutorialShown());
}

}  // namespace
