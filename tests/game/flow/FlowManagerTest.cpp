/*
 * Follows the level flow in a test scene, from the saved index to the next patient. InitFirstLevel
 * starts the first level after a zoom, the hub's completion event saves and reports it, and
 * NextLevel slides the next patient in and starts its level when the slide ends. The tests raise
 * completion by hand and step frames past the zoom or slide, then read the save, the scene, the
 * label and the recorded reports. Completion must come before NextLevel, which otherwise does
 * nothing.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeBuilder.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Publisher.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/flow/FlowManager.h"
#include "game/save/GameSaver.h"
#include "tests/common/TestRuntime.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// An operation that never runs on its own: the tests complete levels through the level hub.
class FlowTestOperation : public Operation {
 public:
  float Progress() const override { return 0; }
  static void Describe(Engine::TypeBuilder<FlowTestOperation>& t) { t.Base<Operation>(); }

 protected:
  void DoLogic() override {}
};

class FlowManagerTest : public Engine::Testing::RuntimeTest {
 protected:
  FlowManagerTest() {
    RegisterGameAndEngineTypes();
    Engine::TypeRegistry::Global().Register<FlowTestOperation>("FlowTestOperation");
    // Both folders are set before the scene loader is installed and the project context is made,
    // so what those read comes from the test's folders.
    runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/tests/game/flow/data";
    runtime->DataDir = dir.Path();
    Engine::InstallSceneLoader(*runtime);
    (void)runtime->Service<Engine::Di::ProjectContext>();
  }

  // Loads the test game scene with the saved level index at `index`.
  void LoadScene(int index) {
    // Written before the load because the patient is picked while the scene loads: it already
    // stands there before InitFirstLevel is called.
    GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = index;
    ASSERT_TRUE(runtime->LoadSceneNow("Flow"));
    flow = Engine::SceneManager::FindFirst<FlowManager>();
    ASSERT_NE(flow, nullptr);
    hub = Hub();
    ASSERT_NE(hub, nullptr);
    // Each load has a hub of its own and needs the listener again, while levelStarts keeps
    // counting across loads.
    hub->OnLevelStart.Add([this] { ++levelStarts; });
  }
  LevelNotifier* Hub() {
    auto* context = Engine::SceneManager::FindFirst<Engine::Di::SceneContext>();
    // The shared pointer from Resolve is dropped here, so the raw one relies on the scene's
    // container to keep the notifier alive. Without a scene context the result is null.
    return context != nullptr ? context->GetContainer()->Resolve<LevelNotifier>("test").get() : nullptr;
  }
  // Needs a loaded scene: unlike Hub, it does not check that a context was found.
  LevelShifter& Shifter() {
    return *Engine::SceneManager::FindFirst<Engine::Di::SceneContext>()->GetContainer()->Resolve<LevelShifter>("test");
  }
  // Names of the live patients, in scene order.
  std::vector<std::string> Patients() {
    std::vector<OperationsManager*> all;
    Engine::SceneManager::FindAll(all, true);
    std::vector<std::string> names;
    for (auto* level : all)
      if (!level->Owner().IsDestroyed()) names.push_back(level->Owner().Name());
    return names;
  }
  // Takes design events only, as name and whole number, such as "LevelStarted 5". Progression
  // events are left out, so one report gives one entry.
  std::vector<std::string> AnalyticsNames() {
    std::vector<std::string> names;
    for (const auto& e : runtime->Service<Engine::Sdk::Analytics>().Events())
      if (e.Type == Engine::Sdk::AnalyticsEvent::Kind::Design)
        names.push_back(e.Name + " " + std::to_string(static_cast<int>(e.Value)));
    return names;
  }
  // The first test sees the start within 3 + 30 + 1 = 34 frames of the call, so 36 + 1 outlasts
  // the zoom with a little to spare.
  void StartAndWaitForZoom() {
    flow->InitFirstLevel();
    Frames(36);
    Frames(1);
  }

  Engine::Testing::TempDir dir;
  FlowManager* flow = nullptr;
  LevelNotifier* hub = nullptr;
  int levelStarts = 0;
};

TEST_F(FlowManagerTest, TheSavedIndexPicksTheTemplateAndNothingStartsBeforeTheZoom) {
  LoadScene(4);
  EXPECT_EQ(Patients(), (std::vector<std::string>{"Patient B"}));  // 4 modulo 3
  // The patient is in the scene already, but it becomes the current one only when its level
  // starts.
  EXPECT_EQ(flow->CurrentOperations(), nullptr);
  flow->InitFirstLevel();
  Frames(3);
  EXPECT_EQ(levelStarts, 0) << "the level starts after the zoom";
  Frames(30);
  Frames(1);
  EXPECT_EQ(levelStarts, 1);
  ASSERT_NE(flow->CurrentOperations(), nullptr);
  EXPECT_EQ(flow->CurrentOperations()->Owner().Name(), "Patient B");
  EXPECT_EQ(hub->Manager(), flow->CurrentOperations());
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"LevelStarted 5"}));
  // The index counts from 0 and the number shown from 1, so index 4 is level 5 in the report, the
  // label and the notification alike.
  EXPECT_EQ(Engine::SceneManager::FindFirst<Engine::Ui::Text>()->GetText(), "Level 5");
  const auto& published = runtime->Service<Engine::Sdk::Publisher>().Notifications();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0].Number, 5);
  hub->OnLevelComplete.Raise();
  flow->NextLevel();
  Frames(70);
  EXPECT_EQ(Engine::SceneManager::FindFirst<Engine::Ui::Text>()->GetText(), "Level 6") << "the label counts on";
}

// The saved index picks its patient round the level list, a damaged negative one included, and
// the label shows the level's number even at the largest index a save holds.
TEST_F(FlowManagerTest, TheSavedIndexGoesRoundTheLevelListAndItsNumberNeverOverflows) {
  struct Case {
    int Index;
    const char* Patient;
    std::string Label;
  };
  // A negative remainder is lifted by 3: -4 % 3 is -1, which becomes 2, Patient C; INT_MIN % 3 is
  // -2, which becomes 1, Patient B. The label is index + 1, so the largest index allowed is one
  // below the largest int.
  const Case cases[] = {
      {0, "Patient A", "Level 1"},
      {2, "Patient C", "Level 3"},
      {3, "Patient A", "Level 4"},
      {-1, "Patient C", "Level 0"},
      {-4, "Patient C", "Level -3"},
      {INT_MIN, "Patient B", "Level -2147483647"},
      {LevelProgress::MAX_LEVEL_INDEX, "Patient A", "Level 2147483647"},  // 2147483646 = 3 * 715827882
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Index);
    // The cases share one runtime, so each load must also clear away the last case's patient, or
    // two names would be listed.
    LoadScene(c.Index);
    EXPECT_EQ(Patients(), (std::vector<std::string>{c.Patient}));
    StartAndWaitForZoom();
    EXPECT_EQ(Engine::SceneManager::FindFirst<Engine::Ui::Text>()->GetText(), c.Label);
  }
}

// A save holding the largest int (written by hand, or by an older build) reads as the largest
// index whose number fits; completing it stays there.
TEST_F(FlowManagerTest, ASaveAtTheLargestIntPlaysTheLastNumberedLevel) {
  // Put on disk before anything in this test reads the save. LoadScene is not used because it
  // would overwrite the index in memory.
  ASSERT_TRUE(
      Engine::Files::WriteAtomic(dir.Path() + "/Prog/SData.json", R"({"LevelProgress":{"LevelIndex":2147483647}})"));
  ASSERT_TRUE(runtime->LoadSceneNow("Flow"));
  flow = Engine::SceneManager::FindFirst<FlowManager>();
  hub = Hub();
  StartAndWaitForZoom();
  EXPECT_EQ(Engine::SceneManager::FindFirst<Engine::Ui::Text>()->GetText(), "Level 2147483647");
  // One step on from 2147483646 would give an index whose number, 2147483648, does not fit an int,
  // so index and label both stay.
  hub->OnLevelComplete.Raise();
  flow->NextLevel();
  Frames(70);
  EXPECT_EQ(Engine::SceneManager::FindFirst<Engine::Ui::Text>()->GetText(), "Level 2147483647");
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, LevelProgress::MAX_LEVEL_INDEX);
}

TEST_F(FlowManagerTest, PressingStartAgainWhileTheZoomRunsStartsOneLevel) {
  LoadScene(0);
  flow->InitFirstLevel();
  Frames(2);
  flow->InitFirstLevel();
  Frames(36);
  Frames(2);
  // The third press comes with the level already running; waiting as long as a whole zoom again
  // shows that it starts nothing.
  flow->InitFirstLevel();
  Frames(36);
  EXPECT_EQ(levelStarts, 1);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"LevelStarted 1"}));
}

TEST_F(FlowManagerTest, ACompletedLevelIsSavedAndTheNextPatientSlidesIn) {
  LoadScene(2);
  StartAndWaitForZoom();
  EXPECT_EQ(Patients(), (std::vector<std::string>{"Patient C"}));
  // The level's save is the first thing completion does: a run that ends right after keeps it.
  std::vector<std::vector<std::string>> reportsAtSave;
  Engine::Files::OnDataWritten().Add([&](const std::string& path) {
    // Compares the last 10 characters, the length of "SData.json", whatever folder stands in
    // front. The size check keeps the subtraction from wrapping on a shorter path.
    if (path.size() >= 10 && path.compare(path.size() - 10, 10, "SData.json") == 0)
      reportsAtSave.push_back(AnalyticsNames());
  });
  hub->OnLevelComplete.Raise();
  ASSERT_FALSE(reportsAtSave.empty());
  EXPECT_EQ(reportsAtSave.front(), (std::vector<std::string>{"LevelStarted 3"})) << "saved before it is reported";
  // The two 3s differ in meaning: the save now holds index 3, the next level, while the reports
  // name the finished one, index 2 + 1.
  EXPECT_EQ(GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex, 3);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"LevelStarted 3", "LevelCompleted 3"}))
      << "the flow reports both ends of the level";
  const auto& published = runtime->Service<Engine::Sdk::Publisher>().Notifications();
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[1].Type, Engine::Sdk::LevelNotification::Kind::Completed);
  EXPECT_EQ(published[1].Number, 3);

  OperationsManager* old = flow->CurrentOperations();
  flow->NextLevel();
  // Template 3 modulo 3 = A, whose template stands at x = 0: it is made 100 to the right.
  ASSERT_NE(Shifter().NextLevel.Get(), nullptr);
  // Fetched while the slide runs, because the shifter no longer holds this patient once the slide
  // has ended.
  OperationsManager* next = Shifter().NextLevel.Get();
  EXPECT_EQ(next->Owner().Name(), "Patient A");
  EXPECT_GT(next->Owner().GetTransform().Position().x, 90.0f);
  flow->NextLevel();  // a second press during the shift changes nothing
  // After 55 frames the slide is still under way; 9 more, 64 in all, see it end and the level
  // start.
  Frames(55);
  EXPECT_EQ(levelStarts, 1) << "the new level starts when the slide ends";
  Frames(6);
  Frames(3);
  EXPECT_EQ(levelStarts, 2);
  EXPECT_EQ(flow->CurrentOperations(), next);
  // Compared exactly: the slide has to finish on its target, not merely near it.
  EXPECT_EQ(next->Owner().GetTransform().Position(), Engine::Vec3(0, 0, 0));
  EXPECT_EQ(Patients(), (std::vector<std::string>{"Patient A"}));
  EXPECT_TRUE(Shifter().NextLevel.IsEmpty() || Shifter().NextLevel.Get() == nullptr) << "the old patient is gone";
  (void)old;
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"LevelStarted 3", "LevelCompleted 3", "LevelStarted 4"}));
}

TEST_F(FlowManagerTest, NextLevelBeforeTheLevelIsCompleteDoesNothing) {
  LoadScene(0);
  StartAndWaitForZoom();
  flow->NextLevel();
  // Longer than the 64 frames in which a real slide ends and starts its level, so one begun by
  // mistake would show.
  Frames(90);
  EXPECT_EQ(Patients(), (std::vector<std::string>{"Patient A"}));
  EXPECT_EQ(levelStarts, 1);
}

TEST_F(FlowManagerTest, ASlideOfDurationZeroPutsBothPatientsOnTheirTargetsAtOnce) {
  LoadScene(1);
  StartAndWaitForZoom();
  hub->OnLevelComplete.Raise();
  Shifter().SetDurationTransition(0);
  OperationsManager* old = flow->CurrentOperations();
  // Held as Ref because the old patient is removed once the shift is over, and the null check
  // below has to be able to notice that.
  Engine::Ref<Engine::Transform> oldTransform(&old->Owner().GetTransform());
  flow->NextLevel();
  // No frame has run since NextLevel, so the positions below were set inside that call: the new
  // patient at 0 and the old one 100 to the left.
  OperationsManager* next = Shifter().NextLevel.Get();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Owner().GetTransform().Position(), Engine::Vec3(0, 0, 0));
  ASSERT_NE(oldTransform.Get(), nullptr);
  EXPECT_EQ(oldTransform->Position(), Engine::Vec3(-100, 0, 0));
  Frames(2);
  EXPECT_EQ(levelStarts, 2);
  EXPECT_EQ(Patients(), (std::vector<std::string>{"Patient C"}));
}

TEST_F(FlowManagerTest, UnloadingTheSceneDuringTheZoomNeverStartsALevel) {
  LoadScene(0);
  int starts = 0;
  hub->OnLevelStart.Add([&starts] { ++starts; });
  flow->InitFirstLevel();
  Frames(2);
  // Destroying the flow's object two frames into the zoom plays the unload; the start waiting on
  // the zoom must go with it.
  Engine::SceneObject::Destroy(&flow->Owner());
  // Runs past the zoom's usual end, so a start still pending would have fired before the checks.
  Frames(36);
  Frames(3);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(AnalyticsNames().empty());
}

}  // namespace
