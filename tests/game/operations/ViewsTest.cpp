/*
 * Checks the two operation views, a row of instrument icons and a progress bar, against a level of
 * test operations. MakeLevel builds the stages and makes the level the hub's current manager;
 * Start then initialises it and raises the level start, which the views answer, so they are made
 * before it. From there a test runs operations with DoOperation and Finish, or raises hub events
 * itself, and reads the views back as short strings or as a fill amount.
 */
#include "engine/authoring/AssetCache.h"
#include "engine/ui/Image.h"
#include "game/operations/views/OperationProgressView.h"
#include "game/operations/views/OperationsViewManager.h"
#include "tests/game/operations/OperationTestSupport.h"

namespace GameTesting {
namespace {

class ViewsTest : public OperationTest {
 protected:
  ViewsTest() {
    AddCameraAndTable();
    runtime->DataDir = dir.Path();
  }

  // A level of stages holding the given instruments (one operation each), made current.
  OperationsManager& MakeLevel(const std::vector<std::vector<std::shared_ptr<InstrumentData>>>& stages) {
    auto& level = ActiveScene().CreateObject("Patient").AddComponent<OperationsManager>();
    level.Construct(hub);
    level.SetSpawnPoint(&level.GetTransform());
    std::vector<BatchedStage> list;
    for (const auto& stage : stages) {
      BatchedStage batch;
      for (const auto& instrument : stage) {
        auto& op = AddOperation(level.Owner(), instrument->AssetName(), {instrument});
        // The list is flat over all stages: for {{a, b, c}, {d}, {e, f}} the saw is ops[3], and
        // the last stage holds ops[4] and ops[5].
        ops.push_back(&op);
        batch.Stage.emplace_back(&op);
      }
      list.push_back(std::move(batch));
    }
    level.SetStages(std::move(list));
    hub->SetManager(&level);
    return level;
  }
  void Start(OperationsManager& level) {
    // InitLevel comes first so that the level is ready when the views hear the event.
    level.InitLevel();
    hub->OnLevelStart.Raise();
  }
  OperationsViewManager& MakeRow() {
    auto& object = ActiveScene().CreateObject("Row");
    // The object stays inactive until the component has its hub and template, so nothing that runs
    // on activation finds them unset.
    object.SetActive(false);
    auto& row = object.AddComponent<OperationsViewManager>();
    row.Construct(hub);
    row.SetTemplate(runtime->Service<Engine::AssetCache>().Load<Engine::Prefab>("prefabs/OperationView.json"),
                    &object.GetTransform());
    object.SetActive(true);
    return row;
  }
  // "name" per shown view, "name+" with its connector, "name*" once ticked.
  static std::vector<std::string> Shown(const OperationsViewManager& row) {
    std::vector<std::string> out;
    for (const auto& ref : row.Views()) {
      const OperationView* view = ref.Get();
      // Views are kept for reuse, so those the present stage has no need of stay in the list and
      // are skipped as inactive.
      if (!view->Owner().ActiveSelf()) continue;
      std::string s = view->Data() != nullptr ? view->Data()->AssetName() : "-";
      // The connector mark goes before the tick, so a completed icon in mid-row reads "clamp+*".
      if (view->Owner().Find("Connector")->ActiveSelf()) s += "+";
      if (view->IsCompleted()) s += "*";
      out.push_back(s);
    }
    return out;
  }
  void Complete(TestOperation& op) {
    targets->LastActivated.clear();
    hub->OnOperationStarted.Raise(op);
    op.onComplete.Raise(op);
  }

  Engine::Testing::TempDir dir;
  std::vector<TestOperation*> ops;
  std::shared_ptr<InstrumentData> a = MakeInstrument("scalpel"), b = MakeInstrument("clamp"),
                                  c = MakeInstrument("gauze"), d = MakeInstrument("saw"), e = MakeInstrument("suction"),
                                  f = MakeInstrument("xray");
};

TEST_F(ViewsTest, TheIconRowFollowsEachStageAndTicksCompletedOperationsByInstrument) {
  OperationsViewManager& row = MakeRow();
  OperationsManager& level = MakeLevel({{a, b, c}, {d}, {e, f}});
  Start(level);
  EXPECT_EQ(Shown(row), (std::vector<std::string>{"scalpel+", "clamp+", "gauze"}));
  level.DoOperation(ops[1]);
  ops[1]->Finish();
  EXPECT_EQ(Shown(row), (std::vector<std::string>{"scalpel+", "clamp+*", "gauze"}));
  for (int i : {0, 2}) {
    level.DoOperation(ops[static_cast<std::size_t>(i)]);
    ops[static_cast<std::size_t>(i)]->Finish();
  }
  EXPECT_EQ(Shown(row), (std::vector<std::string>{"saw"})) << "the next stage's single icon has no connector";
  level.DoOperation(ops[3]);
  ops[3]->Finish();
  EXPECT_EQ(Shown(row), (std::vector<std::string>{"suction+", "xray"}));
  // The stages need 3, 1 and 2 icons, so a row that reuses its views ends up with just the 3 of
  // the largest stage.
  EXPECT_EQ(row.Views().size(), 3u) << "views are reused";
}

TEST_F(ViewsTest, ACompletionWhoseInstrumentHasNoIconTicksNothing) {
  OperationsViewManager& row = MakeRow();
  Start(MakeLevel({{a, b}}));
  auto& stranger = AddOperation(ActiveScene().CreateObject("Elsewhere"), "Stranger", {MakeInstrument("other")});
  // Raised on the hub directly: the operation belongs to no stage, and its instrument "other"
  // matches neither icon.
  hub->OnOperationCompleted.Raise(stranger);
  EXPECT_EQ(Shown(row), (std::vector<std::string>{"scalpel+", "clamp"}));
}

TEST_F(ViewsTest, ADestroyedRowLeavesNoHandlerBehindInTheHub) {
  // Counted before either row exists, so equal counts at the end mean that both rows took away
  // what they had added.
  const std::size_t before[] = {hub->OnLevelStart.Count(), hub->OnStageComplete.Count(),
                                hub->OnOperationCompleted.Count()};
  OperationsViewManager& row = MakeRow();
  OperationsViewManager& other = MakeRow();
  OperationsManager& level = MakeLevel({{a}, {b}});
  Start(level);
  Engine::SceneObject::Destroy(&row.Owner());
  Frames(1);
  // Every event the row listened to, raised after it is gone (AddressSanitizer watches): the row
  // that is left still hears each of them.
  hub->OnLevelStart.Raise();
  EXPECT_EQ(Shown(other), (std::vector<std::string>{"scalpel"}));
  hub->OnOperationCompleted.Raise(*ops[0]);
  EXPECT_EQ(Shown(other), (std::vector<std::string>{"scalpel*"}));
  hub->OnStageComplete.Raise();
  Engine::SceneObject::Destroy(&other.Owner());
  Frames(1);
  const std::size_t after[] = {hub->OnLevelStart.Count(), hub->OnStageComplete.Count(),
                               hub->OnOperationCompleted.Count()};
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)))
      << "the hub holds no handler of theirs";
}

class ProgressViewTest : public ViewsTest {
 protected:
  OperationProgressView& MakeBar() {
    auto& object = ActiveScene().CreateObject("Bar");
    object.SetActive(false);
    auto& fill = object.CreateChild("Fill").AddComponent<Engine::Ui::Image>();
    auto& bar = object.AddComponent<OperationProgressView>();
    bar.Construct(hub);
    bar.SetImage(&fill);
    object.SetActive(true);
    image = &fill;
    return bar;
  }
  Engine::Ui::Image* image = nullptr;
};

TEST_F(ProgressViewTest, TheBarShowsOnlyWhileAnOperationRunsAndNeverOverfills) {
  OperationProgressView& bar = MakeBar();
  OperationsManager& level = MakeLevel({{a}, {b}});
  Start(level);
  EXPECT_FALSE(bar.Owner().ActiveSelf()) << "hidden at level start";
  level.DoOperation(ops[0]);
  EXPECT_TRUE(bar.Owner().ActiveSelf());
  ops[0]->SetProgress(0.5f);
  Frames(1);
  EXPECT_NEAR(image->FillAmount(), 0.5f * (2.0f / 60.0f), 1e-5f) << "one thirtieth of the gap per frame";
  // Progress 3 is far past full. After 600 frames, each closing a thirtieth of the gap, about
  // 1.5e-9 of the gap is left, so a bar without a limit would stand near 3 instead of 1.
  ops[0]->SetProgress(3);
  Frames(600);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
  ops[0]->Finish();
  EXPECT_FALSE(bar.Owner().ActiveSelf()) << "hidden after the completion";
  level.DoOperation(ops[1]);
  EXPECT_TRUE(bar.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f) << "each operation starts from empty";
}

TEST_F(ProgressViewTest, AnOperationThatGoesWhileTheBarWaitsIsNotRead) {
  MakeBar();
  OperationsManager& level = MakeLevel({{a}});
  Start(level);
  level.DoOperation(ops[0]);
  ops[0]->SetProgress(0.8f);
  // The operation goes before a frame has passed since its progress was set. Even one frame's
  // reading of 0.8 would leave about 0.027 in the bar (0.8 / 30), so a fill of 0 shows that none
  // took place.
  Engine::SceneObject::Destroy(&ops[0]->Owner());
  Frames(3);  // the bar's wait ends with nothing to read (AddressSanitizer watches)
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
}

}  // namespace
}  // namespace GameTesting
