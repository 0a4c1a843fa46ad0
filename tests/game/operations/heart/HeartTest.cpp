/*
 * Tests the heart scan from its spots up to the whole operation, and then the defibrillator's
 * shock. An inline scene supplies camera, spots, hint hand and monitor window, while a recording
 * windows manager takes the place of the game's own. The fixture hands that manager to the
 * operation before a test starts it; the tests then aim the scanner, advance time in small steps
 * and compare progress, window calls, haptic pulses and completions. Sound and defibrillator tests
 * use fixtures of their own, as they need no running scan.
 */
#include "engine/audio/Audio.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/ProjectContext.h"
#include "engine/render/ParticleEffect.h"
#include "engine/sdk/Haptics.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/operations/heart/Defibrillator.h"
#include "game/operations/heart/HeartRhythmOperation.h"
#include "game/operations/heart/HeartView.h"
#include "game/operations/heart/ScanTarget.h"
#include "game/operations/heart/Scanner.h"
#include "game/save/GameSaver.h"
#include "game/ui/windows/Window.h"
#include "tests/common/InlineScene.h"
#include "tests/common/OperationScene.h"
#include "tests/common/TestRuntime.h"
#include "tests/game/operations/heart/HeartMonitorScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using DarirUreDuvideder::UserInterfaceManager::IWindowsManager;
using DarirUreDuvideder::UserInterfaceManager::Window;
using DarirUreDuvideder::UserInterfaceManager::WindowData;
using Engine::Vec3;

// The heart monitor's window lives in the test scene; the manager stand-in shows and hides it and
// records the requests.
class RecordingWindows : public IWindowsManager {
 public:
  // The window that an open request shows, whatever WindowData was passed. With null, requests are
  // still recorded but nothing is shown.
  Window* Shown = nullptr;
  std::vector<std::string> Calls;

  [[nodiscard]] Window* CurrentWindow() const override { return _current; }
  void Setup(Engine::Di::Container&, Engine::Ref<Engine::Ui::Canvas>) override {}
  void OpenWindow(const std::shared_ptr<WindowData>&, bool closeLastWindow) override {
    // The two spellings let a test tell from Calls alone whether the window below was to be
    // closed.
    Calls.push_back(closeLastWindow ? "open closing" : "open");
    _current = Shown;
    if (Shown != nullptr) Shown->Owner().SetActive(true);
  }
  void OpenPreviousWindow(bool) override { Calls.emplace_back("previous"); }
  // Hides the window but leaves _current as it is, so CurrentWindow still returns the last opened
  // one after a close.
  void CloseWindow(const std::shared_ptr<WindowData>&) override {
    Calls.emplace_back("close");
    if (Shown != nullptr) Shown->Owner().SetActive(false);
  }
  void CloseCurrentWindow() override { Calls.emplace_back("close current"); }

 private:
  Window* _current = nullptr;
};

// The first literal is wrapped in std::string because two character pointers can't be joined with
// +. The shared monitor objects end without a comma, so the piece after them has to begin with
// one. The patient's box is 0.2 high around y -0.1, which puts its top at y 0, where the spots
// lie; C starts inactive, and the Empty operation names no parent for its targets.
const std::string SCENE = std::string(R"({
  "objects": [
    {"id": "camera", "name": "Camera", "tag": "MainCamera",
     "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]},
     "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 5}]},
    {"id": "spawn", "name": "Spawn", "transform": {"position": [0, 0.3, -3]}},
    {"id": "patient", "name": "Patient", "components": [{"type": "BoxCollider", "_size": [6, 0.2, 10], "_center": [0, -0.1, 0]}]},
    {"id": "heart", "name": "Heart",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scanner-1.item.json", "items/scanner.instrument.json"]},
       {"type": "HeartRhythmOperation", "_heartView": "windows/HeartMonitor.window.json", "_parentTargets": "#spots",
        "_hand": "#hand", "_inactivityDuration": 3}]},
    {"id": "spots", "name": "Spots", "parent": "heart"},
    {"id": "a", "name": "A", "parent": "spots", "transform": {"position": [-1, 0, 0]},
     "components": [{"type": "ScanTarget"}, {"type": "BoxCollider", "_size": [0.6, 0.1, 0.6], "_center": [0, 0.05, 0]}]},
    {"id": "b", "name": "B", "parent": "spots", "transform": {"position": [1, 0, 0]},
     "components": [{"type": "ScanTarget"}, {"type": "BoxCollider", "_size": [0.6, 0.1, 0.6], "_center": [0, 0.05, 0]}]},
    {"id": "c", "name": "C", "parent": "spots", "active": false, "transform": {"position": [0, 0, 1.5]},
     "components": [{"type": "ScanTarget"}, {"type": "BoxCollider", "_size": [0.6, 0.1, 0.6], "_center": [0, 0.05, 0]}]},
    {"id": "hand", "name": "Hand", "parent": "heart", "active": false},
    {"id": "empty", "name": "Empty",
     "components": [
       {"type": "ItemsContainer", "_items": ["items/scanner.instrument.json"]},
       {"type": "HeartRhythmOperation", "_heartView": "windows/HeartMonitor.window.json", "_hand": "#hand2"}]},
    {"id": "hand2", "name": "Hand2", "parent": "empty", "active": false},
)") + GameTesting::HEART_MONITOR_OBJECTS +
                          R"(,
    {"id": "bare", "name": "Bare", "parent": "canvas", "active": false,
     "components": [{"type": "RectTransform"}, {"type": "Window"}]}
  ]
})";

class HeartTest : public GameTesting::OperationSceneTest {
 protected:
  // The order matters: the scene has to be loaded before its objects can be looked up, and the
  // operation gets its windows manager here, before a test calls Start. Haptics are switched on in
  // the settings because the pulse tests count them.
  HeartTest() {
    runtime->DataDir = dir.Path();
    LoadScene(SCENE.c_str(), "heart-test");
    GameSaver::Of(*runtime).Save().Settings.HapticsOn = true;
    heart = Object("Heart").GetComponent<HeartRhythmOperation>();
    windows->Shown = Object("Canvas/Monitor").GetComponent<Window>();
    heart->Construct(windows);
  }

  // The name must be that of a spot in the scene, A, B or C, since the result is dereferenced
  // without a check.
  ScanTarget& Spot(const std::string& name) { return *Object("Heart/Spots/" + name).GetComponent<ScanTarget>(); }

  // Started as the operations manager starts it: the completion handler comes after the start.
  void Start(HeartRhythmOperation& op) {
    op.Init(&Object("Spawn").GetTransform(), nullptr);
    op.StartOperation();
    // A completion raised inside StartOperation would come before this listener and leave the
    // counter at 0, so the tests also prove that completion waits for a later frame.
    op.onComplete.Add([this](Operation&) { ++completions; });
  }
  // Sends the scanner's glide towards a point on the table (as a finger held there would).
  void Aim(const Vec3& where) { heart->TargetPositionController->SetValue({where.x, 0.3f, where.z}); }
  // Counts from the last ClearRecorded on, so a test clears the record first to measure one
  // stretch of time.
  int LightPulses() {
    int n = 0;
    for (const auto& play : runtime->Service<Engine::Sdk::Haptics>().Recorded())
      if (play.Pattern == Engine::Sdk::HapticPattern::LightImpact) ++n;
    return n;
  }

  Engine::Testing::TempDir dir;
  // Shared with the operation through Construct, so the fixture reads the very calls the operation
  // makes.
  std::shared_ptr<RecordingWindows> windows = std::make_shared<RecordingWindows>();
  HeartRhythmOperation* heart = nullptr;
  int completions = 0;
};

// Progress is the scanned time over the needed time, held between 0 and 1. With 2 s needed, a step
// of 0.5 gives 0.25, and a step of -3 then brings it back to 0 instead of below.
TEST(ScanTargetTest, ScanningTimeIsClampedToWhatTheSpotNeeds) {
  struct Case {
    float Needed;
    std::vector<float> Steps;
    float Progress;
  };
  const Case cases[] = {
      {1, {0.25f, 0.25f}, 0.5f},
      {1, {0.75f, 0.75f}, 1},  // a read spot stays read, never past 1
      {2, {0.5f, -3}, 0},      // never below nothing
      {0.5f, {}, 0},
      {0, {}, 0},  // needs no time: unread until scanned once
      {0, {0.02f}, 1},
      {-1, {0.02f}, 1},
  };
  for (const Case& c : cases) {
    // A fresh spot for each case, outside any scene, so no scanned time carries over.
    ScanTarget spot;
    spot.Init(c.Needed);
    for (float step : c.Steps) spot.IncreaseProgress(step);
    EXPECT_FLOAT_EQ(spot.Progress(), c.Progress) << "needs " << c.Needed << " s, " << c.Steps.size() << " steps";
    // A needed time of 0 would turn a plain division into infinity or NaN.
    EXPECT_TRUE(std::isfinite(spot.Progress()));
  }
}

// Follows one scan from start to completion. Its 0.02 s steps each stand for one physics step,
// which lets the reading time be checked to the step.
TEST_F(HeartTest, SpotsAreReadOneByOneWhileTheScannerHoldsStill) {
  Object("Heart/Spots/C").SetActive(false);
  ASSERT_FALSE(Object("Heart/Spots").ActiveSelf()) << "spots hidden until the scan starts";
  Start(*heart);
  EXPECT_TRUE(Object("Heart/Spots").ActiveSelf());
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open"})) << "opened over the window below";
  ASSERT_EQ(heart->Targets().size(), 3u) << "inactive spots are collected too";
  Engine::Transform& scanner = heart->CurrentInstrument()->GetTransform();
  ScanTarget& a = Spot("A");
  ScanTarget& b = Spot("B");
  ScanTarget& c = Spot("C");
  // C takes part in the scan from here on, so that the scanner can read it as the last spot.
  c.Owner().SetActive(true);

  // The glide reaches A and stops there, whatever the finger does next.
  Aim(a.GetTransform().Position());
  int physicsSteps = 0;
  // The operation blocks movement once the scanner has reached a spot. The limit of 1000 steps, 20
  // s, ends the loop if it never gets there.
  while (heart->CanMove() && physicsSteps < 1000) {
    Step(0.02);
    ++physicsSteps;
  }
  ASSERT_FALSE(heart->CanMove());
  const Vec3 stoppedAt = scanner.Position();
  // The finger now asks for B while A is still being read; the position check below shows that the
  // request has no effect yet.
  Aim(b.GetTransform().Position());
  // One step already counted; 49 more read A (1 s at 0.02 s a step).
  for (int i = 0; i < 48; ++i) Step(0.02);
  // 49 steps of 0.02 s make 0.98 s, just short of the 1 s that A needs.
  EXPECT_LT(a.Progress(), 1);
  EXPECT_EQ(scanner.Position(), stoppedAt) << "the scanner ignores the finger while it reads";
  Step(0.02);
  EXPECT_FLOAT_EQ(a.Progress(), 1) << "read after 50 physics steps";
  EXPECT_FLOAT_EQ(b.Progress(), 0);
  // Progress is the mean over the three collected spots: (1 + 0 + 0) / 3.
  EXPECT_NEAR(heart->Progress(), 1.0f / 3, 1e-5f);
  Step(0.02);
  EXPECT_FALSE(a.Owner().ActiveSelf()) << "a read spot is hidden";
  // A leaves the remaining list but keeps its share in the progress, which is why the operation
  // can still reach 1 at the end.
  EXPECT_EQ(heart->RemainingTargets().size(), 2u);

  // Freed, the scanner glides on to B and reads it; A keeps counting fully.
  for (int i = 0; i < 200 && b.Progress() < 1; ++i) Step(0.02);
  EXPECT_FLOAT_EQ(b.Progress(), 1);
  EXPECT_FLOAT_EQ(a.Progress(), 1);
  EXPECT_FLOAT_EQ(c.Progress(), 0);
  EXPECT_EQ(completions, 0);
  Aim(c.GetTransform().Position());
  for (int i = 0; i < 300 && completions == 0; ++i) Step(0.02);
  EXPECT_EQ(completions, 1) << "completes in the frame the last spot is read";
  EXPECT_GE(heart->Progress(), 1);
  EXPECT_FALSE(Object("Heart/Spots").ActiveSelf());
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(heart->CurrentInstrument(), nullptr) << "the scanner is gone";
  // More frames after the end show that completion is not raised a second time.
  Frames(10);
  EXPECT_EQ(completions, 1);
}

// Checks when the monitor changes its trace and when it pulses. A sweep lasts 1 s in this scene,
// so times into a sweep follow directly from the number of steps.
TEST_F(HeartTest, TheMonitorSweepsFlatUntilASpotIsUnderTheScannerThenBeatsWithADoublePulse) {
  Start(*heart);
  HeartView* view = heart->View();
  ASSERT_NE(view, nullptr);
  auto& haptics = runtime->Service<Engine::Sdk::Haptics>();
  haptics.ClearRecorded();
  // Over nothing: two full sweeps of the flat trace, no pulses.
  for (int i = 0; i < 110; ++i) Step(0.02);
  EXPECT_EQ(view->ShownTrace(), view->InactiveTrace());
  EXPECT_EQ(LightPulses(), 0);

  // Put the scanner on A: the sweep that follows shows the heartbeat, with its two pulses.
  heart->CurrentInstrument()->GetTransform().SetPosition({-1, 0.3f, 0});
  // The glide target has to match the new position, or the scanner would move away from A again.
  Aim({-1, 0.3f, 0});
  Step(0.02);
  // Being over a spot merely selects the trace of the next sweep; the running one finishes flat.
  EXPECT_TRUE(view->IsActiveTraceNext());
  EXPECT_EQ(view->ShownTrace(), view->InactiveTrace()) << "the trace changes only when a sweep ends";
  // The third sweep ends at 3 s of game time since the start of the first.
  int steps = 0;
  // The loop leaves in the step that begins the beating sweep, so the times below count from
  // there. Its limit of 100 steps is 2 s, longer than what is left of the current sweep.
  while (view->ShownTrace() != view->ActiveTrace() && steps < 100) {
    Step(0.02);
    ++steps;
  }
  ASSERT_EQ(view->ShownTrace(), view->ActiveTrace());
  // Cleared so that the counts below belong to the beating sweep alone.
  haptics.ClearRecorded();
  for (int i = 0; i < 19; ++i) Step(0.02);  // 0.38 s into the sweep
  EXPECT_EQ(LightPulses(), 0);
  // Larger steps are enough here: the first pulse is expected between 0.38 s and 0.42 s, the
  // second between 0.42 s and 0.52 s.
  Step(0.04);  // 0.42 s
  EXPECT_EQ(LightPulses(), 1);
  Step(0.1);  // 0.52 s
  EXPECT_EQ(LightPulses(), 2);

  GameSaver::Of(*runtime).Save().Settings.HapticsOn = false;
  haptics.ClearRecorded();
  for (int i = 0; i < 10; ++i) Step(0.1);
  EXPECT_EQ(LightPulses(), 0) << "haptics off in the settings: no pulses";
}

// The monitor beeps through the sound player its scene binds, not through whichever one a search
// of the loaded scenes meets first (here a stray one without a source, listed before it).
const char* const BOUND_SOUND_SCENE = R"({
  "objects": [
    {"id": "stray", "name": "Stray", "components": [{"type": "AudioManager"}]},
    {"id": "ctx", "name": "Context", "components": [
      {"type": "Di.SceneContext", "_installers": ["#ctx:AudioManagerInstaller"]},
      {"type": "AudioManagerInstaller", "_audioManager": "#sound:AudioManager"}]},
    {"id": "sound", "name": "Sound", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "_source": "#sound:AudioSource"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
    {"id": "screen", "name": "Screen", "parent": "canvas",
     "components": [{"type": "RectTransform"},
       {"type": "HeartView", "_maskTween": "#sweep:MoveAnchoredTween", "_cardioTween": "#trace:AlphaTween",
        "_view": "#trace:Image", "_inactive": "art/heart/trace-flat.svg", "_active": "art/heart/trace-beat.svg",
        "_beepSound": "sounds/heart-beep.wav", "_flatSound": "sounds/flat-line.wav"}]},
    {"id": "trace", "name": "Trace", "parent": "screen",
     "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AlphaTween", "_duration": 0.2}]},
    {"id": "sweep", "name": "Sweep", "parent": "screen",
     "components": [{"type": "RectTransform"}, {"type": "Image"},
       {"type": "MoveAnchoredTween", "_startPosition": [-100, 0], "_endPosition": [100, 0], "_duration": 1}]}
  ]
})";

// Needs no heart operation: the test drives the view directly through ShowNow.
class HeartSoundTest : public GameTesting::OperationSceneTest {};

TEST_F(HeartSoundTest, TheMonitorBeepsAndFlatLinesThroughTheSoundPlayerItsSceneBinds) {
  (void)runtime->Service<Engine::Di::ProjectContext>();
  // The project context is created just above because the scene's own context hangs below it when
  // it is loaded.
  ASSERT_TRUE(LoadScene(BOUND_SOUND_SCENE, "heart-sound-test"));
  auto* view = Object("Canvas/Screen").GetComponent<HeartView>();
  ASSERT_EQ(view->SoundPlayer(), Object("Sound").GetComponent<AudioManager>());
  auto& audio = runtime->Service<Engine::Audio>();
  // Counts the recorded plays of one asset path; plays without a clip are skipped, as they have no
  // path to compare.
  const auto played = [&](const char* path) {
    int n = 0;
    for (const auto& play : audio.RecordedPlays())
      if (play.Clip && play.Clip->AssetPath() == path) ++n;
    return n;
  };
  Frames(1);
  // Drops whatever the scene played in its first frame, so the counts start with the first
  // ShowNow.
  audio.ClearRecordedPlays();
  view->ShowNow(true);
  // 30 steps make 0.6 s of a 1 s sweep, enough for the beep but not for a second sweep.
  for (int i = 0; i < 30; ++i) Step(0.02);  // past the first beat of the sweep
  EXPECT_EQ(played("sounds/heart-beep.wav"), 1);
  view->ShowNow(false);
  // No time passes between ShowNow and this check, so the flat sound has to start with the call
  // itself.
  EXPECT_EQ(played("sounds/flat-line.wav"), 1) << "the first flat sweep after a beating one";

  GameSaver::Of(*runtime).Save().Settings.SoundsOn = false;
  // The same beating sweep as before, counted afresh: it gave one beep with sounds on and must
  // give none now.
  audio.ClearRecordedPlays();
  view->ShowNow(true);
  for (int i = 0; i < 30; ++i) Step(0.02);
  EXPECT_EQ(played("sounds/heart-beep.wav"), 0) << "the sound switch applies";
}

TEST_F(HeartTest, StoppingTheSweepTwiceIsHarmless) {
  Start(*heart);
  HeartView* view = heart->View();
  ASSERT_NE(view, nullptr);
  Step(0.3);
  // Stopped 0.3 s into a 1 s sweep; the second call meets a sweep that is no longer running. The 2
  // s that follow would be enough for it to end if it still ran.
  view->Stop();
  view->Stop();
  for (int i = 0; i < 100; ++i) Step(0.02);
  EXPECT_EQ(view->ShownTrace(), view->InactiveTrace()) << "a stopped sweep does not end";
}

TEST_F(HeartTest, ARestartedScanWithEverySpotReadCompletesOnlyAfterItsStart) {
  // The comma keeps both calls in the loop body. Init sets the needed second first, then one
  // second of scanning fills it, so all three spots are at progress 1 before the operation starts.
  for (const char* name : {"A", "B", "C"}) Spot(name).Init(1), Spot(name).IncreaseProgress(1);
  Start(*heart);
  EXPECT_EQ(completions, 0);
  // Still running although nothing is left to read: the start itself doesn't look for completion,
  // the next frame does.
  EXPECT_TRUE(heart->IsLogicRunning());
  Frames(1);
  EXPECT_EQ(completions, 1) << "the first frame after the start completes it, seen by its listener";
}

// The Empty operation collects no targets, so a mean over its spots would divide zero by zero.
// Having nothing to scan must not count as having scanned everything either.
TEST_F(HeartTest, AScanWithoutSpotsLogsAndWaitsWithoutDividingByZero) {
  ExpectErrors();
  auto* empty = Object("Empty").GetComponent<HeartRhythmOperation>();
  empty->Construct(windows);
  empty->Init(&Object("Spawn").GetTransform(), nullptr);
  empty->StartOperation();
  int done = 0;
  // Its own counter, because the fixture's completions belongs to the operation on Heart.
  empty->onComplete.Add([&](Operation&) { ++done; });
  EXPECT_TRUE(log.Contains("has no spot to scan"));
  for (int i = 0; i < 300; ++i) Step(0.02);  // past the hint's wait: no spot to point at
  EXPECT_EQ(empty->Progress(), 0);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(Object("Empty/Hand2").ActiveSelf());
}

TEST_F(HeartTest, ADestroyedSpotCountsAsReadAndAMonitorWithoutViewIsReported) {
  ExpectErrors();
  // Has to be set before Start, as the operation asks for its window while starting. Bare is a
  // window without a HeartView below it.
  windows->Shown = Object("Canvas/Bare").GetComponent<Window>();
  Start(*heart);
  EXPECT_TRUE(log.Contains("has no HeartView"));
  Engine::SceneObject::Destroy(&Object("Heart/Spots/C"));
  Engine::SceneObject::Destroy(&Object("Heart/Spots/B"));
  Frames(1);
  // Both destroyed spots count as fully read and A as unread: (1 + 1 + 0) / 3.
  EXPECT_NEAR(heart->Progress(), 2.0f / 3, 1e-5f);
  heart->CurrentInstrument()->GetTransform().SetPosition({-1, 0.3f, 0});
  Aim({-1, 0.3f, 0});
  // A needs about 50 of these 100 steps; the limit ends the loop if completion never comes.
  for (int i = 0; i < 100 && completions == 0; ++i) Step(0.02);  // the view is missing: reading still works
  EXPECT_EQ(completions, 1);
}

TEST_F(HeartTest, TheHintHandPointsAtTheFirstUnreadSpotAfterInactivity) {
  Start(*heart);
  Engine::SceneObject& hand = Object("Heart/Hand");
  // 140 steps make 2.8 s, just under the 3 s set in the scene; the 20 further steps bring it to
  // 3.2 s.
  for (int i = 0; i < 140; ++i) Step(0.02);
  EXPECT_FALSE(hand.ActiveSelf());
  for (int i = 0; i < 20; ++i) Step(0.02);
  ASSERT_TRUE(hand.ActiveSelf()) << "shown after 3 s without a held pointer";
  const Vec3 at = hand.GetTransform().Position();
  // A stands first under Spots and is unread, so the hand goes to its x of -1 and z of 0. The
  // height is not checked.
  EXPECT_NEAR(at.x, -1, 1e-5f);
  EXPECT_NEAR(at.z, 0, 1e-5f);
}

// Creates the real defibrillator item from its asset, without a heart scene around it. The
// constructor can't use ASSERT, which needs a function returning void, so it leaves def null on
// failure and each test checks that first.
class DefibrillatorTest : public Engine::Testing::RuntimeTest {
 protected:
  DefibrillatorTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    GameSaver::Of(*runtime).Save().Settings.HapticsOn = true;
    auto data = Engine::Assets::Load<InstrumentData>("items/defibrillator.instrument.json");
    EXPECT_TRUE(data && data->Item());
    if (data && data->Item()) created = Engine::Instantiate(*data->Item(), ActiveScene(), {});
    def = created != nullptr ? created->GetComponent<Defibrillator>() : nullptr;
    EXPECT_NE(def, nullptr);
    // Pulses recorded while the item was being created must not be counted as part of the shock.
    runtime->Service<Engine::Sdk::Haptics>().ClearRecorded();
  }
  // Times (ms after the call) of the light pulses so far.
  std::vector<int> PulseFrames() {
    // Frames are turned into milliseconds at 10 ms each, which holds when the test sets
    // HeadlessFrameTime to 0.01 and start just before the shock. A pulse 50 frames after start is
    // listed as 500.
    std::vector<int> at;
    for (const auto& play : runtime->Service<Engine::Sdk::Haptics>().Recorded())
      if (play.Pattern == Engine::Sdk::HapticPattern::LightImpact)
        at.push_back(static_cast<int>(play.Frame - start) * 10);
    return at;
  }

  Engine::Testing::TempDir dir;
  Engine::SceneObject* created = nullptr;
  Defibrillator* def = nullptr;
  std::uint64_t start = 0;
};

TEST_F(DefibrillatorTest, TheShockFlashesAfterHalfASecondThenPulsesTenTimes50MsApart) {
  ASSERT_NE(def, nullptr);
  // Fixes a frame at 10 ms, so that the frame counts below can be read as times.
  runtime->HeadlessFrameTime = 0.01;
  Frames(1);
  start = Engine::Time::FrameCount();
  // The sequence runs on over the following frames; the handle is kept to see when it is over.
  Engine::TaskHandle shock = def->Play().Forget("shock");
  // 480 ms after the call, just before the flash is due; three more frames make 510 ms, just past
  // it.
  Frames(48);
  EXPECT_FALSE(def->HasFired());
  EXPECT_TRUE(PulseFrames().empty());
  Frames(3);
  EXPECT_TRUE(def->HasFired()) << "the flash comes 500 ms after the call";
  auto* flash = created->Find("Flash")->GetComponent<Engine::ParticleEffect>();
  EXPECT_TRUE(flash->IsPlaying());
  // Brings the total to 111 frames, or 1110 ms. The last pulse is due at 500 + 9 * 50 = 950 ms and
  // the wait after it ends at about 1000 ms.
  Frames(60);
  const std::vector<int> at = PulseFrames();
  ASSERT_EQ(at.size(), 10u);
  EXPECT_NEAR(at.front(), 500, 10);
  // The tolerance of 10 ms is one frame, the finest step the recorded times can show.
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 50, 10) << i;
  EXPECT_FALSE(shock.IsRunning()) << "over after the tenth wait, about a second after the call";
}

TEST_F(DefibrillatorTest, AnInstrumentDestroyedBeforeTheShockEndsTheSequenceQuietly) {
  ASSERT_NE(def, nullptr);
  ExpectErrors();
  Engine::TaskHandle shock = def->Play().Forget("shock");
  Frames(10);
  // The item goes away while the sequence is still in its first wait. The sequence has to notice
  // this when it resumes, log it and end without a flash or pulse.
  Engine::SceneObject::Destroy(created);
  Frames(40);
  EXPECT_FALSE(shock.IsRunning());
  EXPECT_TRUE(log.Contains("destroyed before its shock"));
  EXPECT_TRUE(PulseFrames().empty());
}

}  // namespace
