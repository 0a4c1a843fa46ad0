/*
 * Checks tutorial windows that open the first time a kind of operation runs. Raising an
 * operation's start on the hub opens the window listed under its type name; a later press or the
 * operation's completion closes it and marks the kind as done in the save. Build wires hub,
 * recording windows and component into the current runtime, and Restart does the same in a new
 * runtime over the same data folder. Hub events are raised by hand, so the operation's own start
 * and finish are called only where its time is measured.
 */
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/sdk/Analytics.h"
#include "game/GameTypes.h"
#include "game/flow/FirstTimeTutorials.h"
#include "game/save/GameSaver.h"
#include "tests/game/operations/OperationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using DarirUreDuvideder::UserInterfaceManager::IWindowsManager;
using DarirUreDuvideder::UserInterfaceManager::Window;
using DarirUreDuvideder::UserInterfaceManager::WindowData;

// Adds nothing but a type of its own: the tutorial list is keyed by registered type name, so this
// kind has an entry and the plain TestOperation has none.
class TweezersLikeOperation : public GameTesting::TestOperation {
 public:
  static void Describe(Engine::TypeBuilder<TweezersLikeOperation>& t) { t.Base<Operation>(); }
};

// Writes opens and closes into one list in call order, so a test can compare the whole sequence,
// surplus calls included.
class RecordingWindows : public IWindowsManager {
 public:
  Window* CurrentWindow() const override { return nullptr; }
  void Setup(Engine::Di::Container&, Engine::Ref<Engine::Ui::Canvas>) override {}
  void OpenWindow(const std::shared_ptr<WindowData>& data, bool) override {
    Calls.push_back("open " + data->AssetName());
  }
  void OpenPreviousWindow(bool) override {}
  void CloseWindow(const std::shared_ptr<WindowData>& data) override { Calls.push_back("close " + data->AssetName()); }
  void CloseCurrentWindow() override {}
  std::vector<std::string> Calls;
};

// The component over a data folder that outlives the runtime, so a second runtime is the game
// started again.
class FirstTimeTutorialsTest : public Engine::Testing::RuntimeTest {
 protected:
  FirstTimeTutorialsTest() {
    RegisterGameAndEngineTypes();
    // The registry is global while this constructor runs for each test, so the type is registered
    // only when it is not there yet.
    if (Engine::TypeRegistry::Global().Find("TweezersLikeOperation") == nullptr)
      Engine::TypeRegistry::Global().Register<TweezersLikeOperation>("TweezersLikeOperation").Base<Operation>();
    window->SetAssetIdentity("windows/TweezersTutorial.window.json", "TweezersTutorial");
    Build();
  }
  void Build() {
    runtime->DataDir = dir.Path();
    hub = std::make_shared<LevelNotifier>();
    windows = std::make_shared<RecordingWindows>();
    Engine::SceneObject& holder = ActiveScene().CreateObject("Tutorials");
    // Kept inactive during setup, so that hub, windows and tutorial list are in place before the
    // component is activated.
    holder.SetActive(false);
    tutorials = &holder.AddComponent<FirstTimeTutorials>();
    tutorials->Construct(hub, windows);
    tutorials->SetTutorials({{"TweezersLikeOperation", window}});
    holder.SetActive(true);
    tweezers = &ActiveScene().CreateObject("Tweezers").AddComponent<TweezersLikeOperation>();
    other = &ActiveScene().CreateObject("Other").AddComponent<GameTesting::TestOperation>();
  }
  void Restart() {
    // Destroys the old runtime before the new one is made; a plain assignment would build the
    // second while the first still lived. The component pointers die with it, and Build sets them
    // anew.
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>();
    Build();
  }
  // Press and release fall in separate frames, so the press is seen as held for one frame.
  void Press() {
    auto& input = runtime->Service<Engine::PointerInput>();
    input.PointerDown(0, {10, 10});
    Frames(1);
    input.PointerUp(0, {10, 10});
    Frames(1);
  }

  Engine::Testing::TempDir dir;
  std::shared_ptr<WindowData> window = std::make_shared<WindowData>();
  std::shared_ptr<LevelNotifier> hub;
  std::shared_ptr<RecordingWindows> windows;
  FirstTimeTutorials* tutorials = nullptr;
  TweezersLikeOperation* tweezers = nullptr;
  GameTesting::TestOperation* other = nullptr;
};

TEST_F(FirstTimeTutorialsTest, AKindsWindowShowsTheFirstTimeItRunsOnlyAndStaysDoneAfterARestart) {
  hub->OnOperationStarted.Raise(*other);
  EXPECT_TRUE(windows->Calls.empty()) << "a kind without a tutorial opens nothing";

  hub->OnOperationStarted.Raise(*tweezers);
  EXPECT_EQ(windows->Calls, std::vector<std::string>{"open TweezersTutorial"});
  EXPECT_EQ(tutorials->OpenKind(), "TweezersLikeOperation");
  Press();  // too soon to have read it
  EXPECT_EQ(windows->Calls.size(), 1u);
  Frames(60);
  Press();
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open TweezersTutorial", "close TweezersTutorial"}));
  EXPECT_TRUE(GameSaver::Of(*runtime).IsTutorialDone("TweezersLikeOperation"));
  // The window is already closed here. The count of 2 below shows that neither this completion nor
  // the next start adds a call.
  hub->OnOperationCompleted.Raise(*tweezers);

  hub->OnOperationStarted.Raise(*tweezers);  // the same kind again in a later level
  EXPECT_EQ(windows->Calls.size(), 2u);

  // Build makes a new RecordingWindows, so the empty list below speaks for the second run alone.
  Restart();
  hub->OnOperationStarted.Raise(*tweezers);
  EXPECT_TRUE(windows->Calls.empty()) << "done is kept in the save";
}

TEST_F(FirstTimeTutorialsTest, AnOperationThatEndsWithItsWindowOpenClosesItAndCountsAsDone) {
  hub->OnOperationStarted.Raise(*tweezers);
  Frames(10);
  hub->OnOperationCompleted.Raise(*tweezers);
  EXPECT_EQ(windows->Calls, (std::vector<std::string>{"open TweezersTutorial", "close TweezersTutorial"}));
  EXPECT_TRUE(GameSaver::Of(*runtime).IsTutorialDone("TweezersLikeOperation"));
  const auto& events = runtime->Service<Engine::Sdk::Analytics>().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Field("name")->Text, "TweezersTutorial");
  EXPECT_EQ(events[1].Field("status")->Text, "complete");
}

TEST_F(FirstTimeTutorialsTest, TheSecondsSpentReadingDoNotCountAgainstTheOperationsPar) {
  ExpectErrors();  // started bare: no spawn point and no instrument to make
  tweezers->Init(nullptr, nullptr);
  // Starts the operation's own clock; the hub event after it opens the window whose time has to be
  // taken off again.
  tweezers->StartOperation();
  hub->OnOperationStarted.Raise(*tweezers);
  Frames(60);
  Press();  // read, and closed
  Frames(30);
  tweezers->Finish();
  hub->OnOperationCompleted.Raise(*tweezers);
  // About 92 frames pass, 60 + 2 in Press + 30, or 1.53 seconds at 60 a second. The tolerance
  // leaves room for a frame of 0.017, such as the release in Press.
  EXPECT_NEAR(tweezers->Seconds(), 0.5, 0.03) << "only the half second after the window counts";

  // A window still open when the step ends: none of it counts.
  GameSaver::Of(*runtime).ForgetTutorial("TweezersLikeOperation");
  // The kind was forgotten just above; still marked done, it would open no window and the 40
  // frames would count as about 0.67 seconds.
  tweezers->Init(nullptr, nullptr);
  tweezers->StartOperation();
  hub->OnOperationStarted.Raise(*tweezers);
  Frames(40);
  tweezers->Finish();
  hub->OnOperationCompleted.Raise(*tweezers);
  // Read after the completion event, which closes the window only once Finish has run, so the
  // deduction must reach an operation that has already finished.
  EXPECT_NEAR(tweezers->Seconds(), 0, 1e-9);
}

}  // namespace
