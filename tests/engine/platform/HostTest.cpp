#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/common/TestRuntime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;
using namespace Engine::Platform;

namespace {

TEST(WindowSizeTest, ParsesWidthByHeightAndRejectsTheRest) {
  struct Case {
    const char* Text;
    bool Ok;
    int W, H;
  };
  const Case cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"x960", false, 0, 0},
                        {"540x", false, 0, 0},       {"0x960", false, 0, 0},          {"-5x10", false, 0, 0},
                        {"540x960x2", false, 0, 0},  {"9000x10", false, 0, 0},        {"abc", false, 0, 0}};
  for (const Case& c : cases) {
    auto parsed = ParseWindowSize(c.Text);
    EXPECT_EQ(parsed.has_value(), c.Ok) << c.Text;
    if (parsed && c.Ok) {
      EXPECT_EQ(parsed->Width, c.W);
      EXPECT_EQ(parsed->Height, c.H);
    }
  }
}

TEST(PointerConversionTest, WindowAndTouchCoordinatesBecomeDrawablePixelsWithYUp) {
  // A high-density window: 540 × 960 points, 1080 × 1920 pixels.
  Vec2 p = WindowToPixels({10, 20}, {540, 960}, {1080, 1920});
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 1920 - 40);
  Vec2 t = TouchToPixels({0.25f, 0}, {1080, 1920});
  EXPECT_FLOAT_EQ(t.x, 270);
  EXPECT_FLOAT_EQ(t.y, 1920);
}

TEST(FingerSlotsTest, NewFingersTakeTheLowestFreeId) {
  FingerSlots slots;
  EXPECT_EQ(slots.Acquire(100), 0);
  EXPECT_EQ(slots.Acquire(200), 1);
  EXPECT_EQ(slots.Acquire(300), 2);
  EXPECT_EQ(slots.Release(100), 0);
  EXPECT_EQ(slots.Acquire(400), 0);
  EXPECT_EQ(slots.Find(300), 2);
  EXPECT_EQ(slots.Release(999), -1);
  for (int i = 0; i < 20; ++i) (void)slots.Acquire(1000 + i);
  EXPECT_EQ(slots.Acquire(5000), -1);  // every id taken
}

class HostTest : public Testing::RuntimeTest {};

TEST_F(HostTest, OffscreenHostRendersAndWritesAPngOfTheRequestedSize) {
  auto host = Host::CreateOffscreen(300, 400);
  host->Install(*runtime);
  EXPECT_EQ(runtime->Screen.Width, 300);
  EXPECT_EQ(runtime->Screen.Height, 400);
  SceneObject& o = ActiveScene().CreateObject("Camera");
  Camera& camera = o.AddComponent<Camera>();
  camera.BackgroundColor = Color{0, 0, 1, 1};
  Frames(2);
  Testing::TempDir dir;
  std::string path = dir.Path() + "/shot.png";
  ASSERT_TRUE(host->SaveScreenshot(*runtime, path));
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Texture decoded;
  ASSERT_TRUE(decoded.DecodePng(bytes));
  EXPECT_EQ(decoded.Width(), 300);
  EXPECT_EQ(decoded.Height(), 400);
  Color c = decoded.GetPixel(150, 200);
  EXPECT_NEAR(c.B, 1, 0.01);
  EXPECT_NEAR(c.R, 0, 0.01);
}

TEST_F(HostTest, HeadlessHostDrawsNothingAndRefusesScreenshots) {
  ExpectErrors();
  auto host = Host::CreateHeadless();
  host->Install(*runtime);
  EXPECT_TRUE(host->PumpEvents(*runtime));
  Frames(1);
  Testing::TempDir dir;
  EXPECT_FALSE(host->SaveScreenshot(*runtime, dir.Path() + "/shot.png"));
  runtime->RequestQuit();
  EXPECT_FALSE(host->PumpEvents(*runtime));
}

// A finger going down at normalised (x, y).
SDL_Event FingerDown(SDL_FingerID finger, float x, float y) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = finger;
  down.tfinger.x = x;
  down.tfinger.y = y;
  return down;
}

TEST_F(HostTest, TouchAndMouseEventsReachPointerInputAsSeparatePointers) {
  auto host = Host::CreateOffscreen(540, 960);
  host->Install(*runtime);
  SDL_Event down = FingerDown(77, 0.5f, 0.25f);
  host->HandleEvent(*runtime, down);
  SDL_Event second = down;
  second.tfinger.fingerId = 78;
  host->HandleEvent(*runtime, second);
  Frames(1);
  auto& input = runtime->Service<PointerInput>();
  ASSERT_EQ(input.Pointers().size(), 2u);
  const PointerState* first = input.Find(0);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->Position.x, 270);
  EXPECT_FLOAT_EQ(first->Position.y, 720);
  EXPECT_NE(input.Find(1), nullptr);
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  host->HandleEvent(*runtime, up);
  Frames(1);
  EXPECT_TRUE(input.Find(0)->Released);
}

}  // namespace

namespace {

// A phone's tab sent to the background may lose its focus, be hidden, or both, in either order:
// the game plays again only once neither holds, with the time scale and volume it had.
TEST_F(HostTest, AHiddenPageOrALostFocusPausesUntilBothHaveGone) {
  auto host = Host::CreateOffscreen(540, 960);
  host->Install(*runtime);
  runtime->GetClock().TimeScale = 0.5;
  runtime->Service<Audio>().SetMasterVolume(0.8f);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  auto setFocus = [&](bool gained) {
    focus.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    host->HandleEvent(*runtime, focus);
  };
  struct Step {
    const char* What;
    int Focus;  // -1 keeps it, 0 loses it, 1 gains it
    int Shown;  // -1 keeps it, 0 hides the page, 1 shows it
    bool Paused;
  };
  const Step steps[] = {
      {"hidden", -1, 0, true},          {"hidden twice", -1, 0, true},       {"focus lost too", 0, -1, true},
      {"shown, no focus", -1, 1, true}, {"focus back", 1, -1, false},        {"focus lost", 0, -1, true},
      {"hidden too", -1, 0, true},      {"focus back, hidden", 1, -1, true}, {"shown", -1, 1, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    if (step.Focus >= 0) setFocus(step.Focus == 1);
    if (step.Shown >= 0) host->SetPageShown(*runtime, step.Shown == 1);
    EXPECT_EQ(host->Paused(), step.Paused);
    EXPECT_EQ(runtime->GetClock().TimeScale, step.Paused ? 0.0 : 0.5);
    EXPECT_FLOAT_EQ(runtime->Service<Audio>().MasterVolume(), step.Paused ? 0.0f : 0.8f);
  }
}

// A finger held down when the page is hidden never comes up in this page: it is let go.
TEST_F(HostTest, HidingThePageReleasesTheHeldFingers) {
  auto host = Host::CreateOffscreen(540, 960);
  host->Install(*runtime);
  host->HandleEvent(*runtime, FingerDown(5, 0.5f, 0.5f));
  Frames(1);
  host->SetPageShown(*runtime, false);
  Frames(1);
  const PointerState* finger = runtime->Service<PointerInput>().Find(0);
  EXPECT_TRUE(finger == nullptr || finger->Released);
}

TEST(FitInsideTest, ShrinksToTheAreaKeepingTheProportionsAndNeverGrows) {
  struct Case {
    int W, H, AreaW, AreaH;
    float FitW, FitH;
  };
  const Case cases[] = {
      {540, 960, 1280, 1024, 540, 960},  // fits as it is
      {540, 960, 1280, 984, 540, 960},   // exactly fits the height left by a panel
      {540, 960, 1280, 954, 536, 954},   // a 1280 x 1024 screen with panel and title bar
      {540, 960, 1366, 738, 415, 738},   // a 1366 x 768 laptop
      {540, 960, 300, 2000, 300, 533},   // narrow area: the width decides
      {540, 960, 0, 0, 540, 960},        // no area known: unchanged
      {540, 960, 1, 1, 1, 1},            // sides stay at least 1
  };
  for (const Case& c : cases) {
    Vec2 fit = FitInside(c.W, c.H, c.AreaW, c.AreaH);
    EXPECT_EQ(fit.x, c.FitW) << c.AreaW << "x" << c.AreaH;
    EXPECT_EQ(fit.y, c.FitH) << c.AreaW << "x" << c.AreaH;
  }
}

// SDL's dummy video driver (the tests' SDL_VIDEODRIVER) has one 1024 x 768 display.
TEST_F(HostTest, AWindowTallerThanTheDisplayIsMadeToFitAndGetsItsIcon) {
  WindowOptions options;
  options.IconPath = SCRUBIN_SOURCE_DIR "/assets/art/icon/scrubin.svg";
  auto host = Host::CreateWindowed(options);
  ASSERT_NE(host, nullptr) << "the dummy driver gives a window";
  EXPECT_EQ(host->WindowSize().y, 768);
  EXPECT_EQ(host->WindowSize().x, 432);
  EXPECT_TRUE(host->HasIcon());
  host->Install(*runtime);
  EXPECT_EQ(runtime->Screen.Height, 768);
  runtime.reset();  // the runtime draws with the host's renderer: it goes first
}

TEST_F(HostTest, AMissingIconIsLoggedAndTheWindowStillOpens) {
  ExpectErrors();
  WindowOptions options;
  options.Width = 200;
  options.Height = 300;
  options.IconPath = "/nonexistent/icon.svg";
  auto host = Host::CreateWindowed(options);
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(host->HasIcon());
  EXPECT_TRUE(log.ContainsError("cannot read the icon"));
  EXPECT_EQ(host->WindowSize(), (Vec2{200, 300})) << "a window that fits keeps its size";
}

TEST_F(HostTest, EscapeAndTheBackButtonRaiseBackPressedOncePerPress) {
  auto host = Host::CreateOffscreen(64, 64);
  host->Install(*runtime);
  int backs = 0;
  host->OnBackPressed.Add([&] { ++backs; });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  host->HandleEvent(*runtime, key);
  key.key.repeat = 1;  // held down: the key repeats, the press does not
  host->HandleEvent(*runtime, key);
  key.key.repeat = 0;
  key.key.keysym.sym = SDLK_AC_BACK;
  host->HandleEvent(*runtime, key);
  key.key.keysym.sym = SDLK_a;
  host->HandleEvent(*runtime, key);
  EXPECT_EQ(backs, 2);
}

// On a machine without a sound card the system sound library prints a dozen lines of its own when
// SDL probes it; quietened, the probe prints nothing (where there is a card, nothing either).
TEST(QuietSystemAudioTest, ProbingTheSystemSoundLibraryPrintsNothing) {
  QuietSystemAudioMessages();
  QuietSystemAudioMessages();  // a second call changes nothing
  if (SDL_AudioInit("alsa") != 0) GTEST_SKIP() << "no ALSA audio driver in this SDL: " << SDL_GetError();
  testing::internal::CaptureStderr();
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  const std::string printed = testing::internal::GetCapturedStderr();
  if (device != 0) SDL_CloseAudioDevice(device);
  SDL_AudioQuit();
  EXPECT_EQ(printed, "");
}

}  // namespace

namespace {

// The off-screen renderer at a phone's full resolution: one textured quad over the whole picture,
// its texture a grid of four colours, must come out as the four quarters with nothing shifted,
// doubled or missing (large textured triangles once overflowed the software renderer's set-up).
TEST_F(HostTest, AScreenFillingTexturedQuadIsDrawnWholeOffscreenAt1080x1920) {
  auto host = Host::CreateOffscreen(1080, 1920);
  host->Install(*runtime);
  IRenderBackend& backend = runtime->Service<RenderSystem>().Backend();
  ASSERT_TRUE(backend.Draws());

  const Color colours[4] = {
      {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};  // bottom left, right, top left, right
  Texture texture(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) texture.SetPixel(x, y, colours[(y >= 256 ? 2 : 0) + (x >= 256 ? 1 : 0)]);
  // Corners 0..3 twice over: the two triangles share no vertex, so the renderer cannot take them
  // for one rectangle and must draw them as the triangles a tilted camera gives.
  const DrawVertex quad[8] = {{{0, 0}, {0, 0}}, {{1080, 0}, {1, 0}}, {{1080, 1920}, {1, 1}}, {{0, 1920}, {0, 1}},
                              {{0, 0}, {0, 0}}, {{1080, 0}, {1, 0}}, {{1080, 1920}, {1, 1}}, {{0, 1920}, {0, 1}}};
  for (const std::vector<std::uint32_t>& indices :
       {std::vector<std::uint32_t>{0, 1, 2, 4, 6, 7}, std::vector<std::uint32_t>{1, 2, 3, 5, 7, 4}}) {
    backend.BeginFrame(Color{0, 0, 0, 1});
    backend.DrawGeometry(&texture, quad, 8, indices.data(), static_cast<int>(indices.size()), nullptr);
    backend.EndFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(backend.ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 1080);
    ASSERT_EQ(h, 1920);
    int wrong = 0;
    for (int y = 4; y < h; y += 37) {
      for (int x = 3; x < w; x += 29) {
        // Rows of the read-back run from the top; colours from the bottom.
        const int fromBottom = h - 1 - y;
        if (std::abs(fromBottom - 960) < 3 || std::abs(x - 540) < 3) continue;  // the quarters' seams
        const Color want = colours[(fromBottom >= 960 ? 2 : 0) + (x >= 540 ? 1 : 0)];
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        if (std::abs(p[0] - want.R * 255) > 8 || std::abs(p[1] - want.G * 255) > 8 ||
            std::abs(p[2] - want.B * 255) > 8) {
          if (wrong++ < 5)
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                          << " with diagonal from index " << indices[0];
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
