/*
 * Plays whole levels through an OperationsManager and checks what it raises on the level hub,
 * which buttons the target handler is told to show, and how finished operations are rated. A test
 * builds operations under the level object, groups them into stages with SetStages and calls
 * InitLevel. It then starts each operation with DoOperation and ends it with Finish, and the last
 * completion of a stage opens the next one. The base fixture records the hub's events as text in
 * the order they arrive. Ratings depend on the game clock, so those tests run frames between start
 * and finish.
 */
#include "tests/game/operations/OperationTestSupport.h"

#include <limits>
#include <string>
#include <vector>

using namespace GameTesting;

namespace {

class OperationsManagerTest : public OperationTest {
 protected:
  OperationsManagerTest() {
    auto& level = ActiveScene().CreateObject("Level");
    manager = &level.AddComponent<OperationsManager>();
    // The links go both ways: the manager raises its events on the hub, and the hub hands out the
    // manager to those who follow it.
    manager->Construct(hub);
    hub->SetManager(manager);
    auto& spawn = level.CreateChild("Spawn");
    spawn.GetTransform().SetPosition({1, 2, 3});
    manager->SetSpawnPoint(&spawn.GetTransform());
    levelObject = &level;
  }
  // A null pointer is allowed and makes an entry that refers to nothing, as a hole in authored
  // data would.
  BatchedStage Stage(std::initializer_list<Operation*> ops) {
    BatchedStage s;
    for (Operation* o : ops) s.Stage.emplace_back(o);
    return s;
  }
  OperationsManager* manager;
  Engine::SceneObject* levelObject;
};

}  // namespace

TEST_F(OperationsManagerTest, TwoStagesRaiseTheirEventsInOrder) {
  auto i1 = MakeInstrument("I1"), i2 = MakeInstrument("I2"), i3 = MakeInstrument("I3");
  auto& a = AddOperation(*levelObject, "A", {i1});
  auto& b = AddOperation(*levelObject, "B", {i2});
  auto& c = AddOperation(*levelObject, "C", {i3});
  manager->SetStages({Stage({&a, &b}), Stage({&c})});
  manager->InitLevel();
  hub->OnLevelStart.Raise();  // the flow manager raises it after InitLevel
  EXPECT_EQ(targets->CollectCount, 1);
  // Only the last items of the first stage's chains are shown; the item of C has to wait for its
  // stage.
  ASSERT_EQ(targets->LastActivated.size(), 2u);
  EXPECT_EQ(targets->LastActivated[0], i1);
  EXPECT_EQ(targets->LastActivated[1], i2);
  EXPECT_TRUE(a.Owner().ActiveSelf());
  EXPECT_FALSE(c.Owner().ActiveSelf()) << "later stages wait hidden";

  // Finishing A alone leaves the stage open. The second completion, that of B, is what reveals C
  // and replaces the activated items.
  manager->DoOperation(&a);
  a.Finish();
  manager->DoOperation(&b);
  b.Finish();
  EXPECT_TRUE(c.Owner().ActiveSelf());
  ASSERT_EQ(targets->LastActivated.size(), 1u);
  EXPECT_EQ(targets->LastActivated[0], i3);
  manager->DoOperation(&c);
  c.Finish();
  // The first StageStart precedes LevelStart because InitLevel opens the stage before the test
  // raises the start. Between stages the new StageStart comes before the StageComplete of the old
  // one, so a handler of StageComplete already finds the next stage in place. The last stage ends
  // in LevelComplete instead.
  EXPECT_EQ(events, (std::vector<std::string>{"StageStart", "LevelStart", "Started:A", "Completed:A", "Started:B",
                                              "Completed:B", "StageStart", "StageComplete", "Started:C", "Completed:C",
                                              "LevelComplete"}));
  // Finished operations are kept across stages in the order they were completed.
  ASSERT_EQ(manager->PreviousOperations().size(), 3u);
  EXPECT_EQ(manager->PreviousOperations()[2].Get(), &c);

  // A completion counted after the level is complete raises nothing more.
  events.clear();
  manager->DoOperation(&c);
  c.Finish();
  EXPECT_EQ(events, (std::vector<std::string>{"Started:C", "Completed:C"}));
}

TEST_F(OperationsManagerTest, TheLevelIsPreparedOnTheHubWhileEveryOperationIsStillShown) {
  auto& a = AddOperation(*levelObject, "A", {MakeInstrument("I1")});
  auto& b = AddOperation(*levelObject, "B", {MakeInstrument("I2")});
  manager->SetStages({Stage({&a}), Stage({&b})});
  std::vector<bool> shownAtInit;
  // The flags are copied while the event is being raised, because InitLevel hides the later stages
  // before it returns.
  hub->OnLevelInit.Add([&] { shownAtInit = {a.Owner().ActiveSelf(), b.Owner().ActiveSelf()}; });
  // The target handler subscribed when the base fixture was built, ahead of this handler. A count
  // of 1 shows it had already activated the stage's items when this one ran.
  hub->OnStageStart.Add(
      [&] { events.push_back("after the handler: " + std::to_string(targets->LastActivated.size())); });
  manager->InitLevel();
  EXPECT_EQ(shownAtInit, (std::vector<bool>{true, true})) << "placements of later stages still get their buttons";
  EXPECT_EQ(targets->CollectCount, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"StageStart", "after the handler: 1"}))
      << "the handler shows the stage's buttons as the stage starts";
}

TEST_F(OperationsManagerTest, OneStageNeverRaisesStageComplete) {
  auto& a = AddOperation(*levelObject, "A", {MakeInstrument("I1")});
  manager->SetStages({Stage({&a})});
  manager->InitLevel();
  manager->DoOperation(&a);
  a.Finish();
  // StageComplete marks the passage to a further stage, so with a single stage the level goes
  // straight to LevelComplete.
  EXPECT_EQ(events, (std::vector<std::string>{"StageStart", "Started:A", "Completed:A", "LevelComplete"}));
}

TEST_F(OperationsManagerTest, EmptyEntriesAndEmptyStagesAreDropped) {
  auto& a = AddOperation(*levelObject, "A", {MakeInstrument("I1")});
  auto& gone = AddOperation(*levelObject, "Gone", {MakeInstrument("I2")});
  auto& c = AddOperation(*levelObject, "C", {MakeInstrument("I3")});
  BatchedStage withHole = Stage({&a, nullptr});
  BatchedStage onlyGone = Stage({&gone});
  manager->SetStages({withHole, onlyGone, Stage({&c})});
  // Destroyed after SetStages has taken its reference, so the manager finds the dead entry only
  // when the level is prepared.
  Engine::SceneObject::Destroy(&gone.Owner());
  manager->InitLevel();
  // Of three stages the one holding only the destroyed operation is gone, and of the two entries
  // in the first stage the null one is not counted. An entry left in would keep the level from
  // ever finishing.
  EXPECT_EQ(manager->StageCount(), 2);
  EXPECT_EQ(manager->OperationsLeft(), 1);
  manager->DoOperation(&a);
  a.Finish();
  // Finishing A leads directly to C, with no stop at the dropped stage.
  EXPECT_EQ(manager->Stage(), (std::vector<Operation*>{&c}));
  manager->DoOperation(nullptr);  // nothing happens
}

TEST_F(OperationsManagerTest, ItemQueriesSpanEveryStage) {
  auto A = MakeItem("A"), B = MakeItem("B"), C = MakeItem("C"), stray = MakeItem("Stray");
  auto i1 = MakeInstrument("I1"), i2 = MakeInstrument("I2");
  auto& first = AddOperation(*levelObject, "First", {A, B, i1});
  auto& second = AddOperation(*levelObject, "Second", {C, i2});
  manager->SetStages({Stage({&first}), Stage({&second})});
  manager->InitLevel();
  auto toMerge = manager->GetItemsToMerge();
  // Each step of a chain takes two of the item before it, so a chain asks for its first item
  // doubled once per step. I1 takes two B and so four A; I2 takes two C. The list follows the
  // order of the stages.
  EXPECT_EQ(toMerge, (std::vector<std::shared_ptr<ItemData>>{A, A, A, A, C, C}));
  EXPECT_EQ(manager->GetNextItem(B.get()), i1);
  EXPECT_EQ(manager->GetNextItem(C.get()), i2) << "future stages are searched too";
  // The last item of a chain has no successor, and neither has an item that is in no chain; both
  // give null.
  EXPECT_EQ(manager->GetNextItem(i2.get()), nullptr);
  EXPECT_EQ(manager->GetNextItem(stray.get()), nullptr);
  EXPECT_EQ(manager->GetTargetItems(), (std::vector<std::shared_ptr<ItemData>>{i1, i2}));
}

TEST_F(OperationsManagerTest, ALevelWithoutOperationsReportsInsteadOfStarting) {
  // The fixture has to be told that an error is coming, since this test provokes one.
  ExpectErrors();
  manager->SetStages({BatchedStage{}, BatchedStage{}});
  manager->InitLevel();
  EXPECT_TRUE(log.ContainsError("no operations"));
  // Not even StageStart is raised, so followers of the hub never see a level that cannot be
  // completed.
  EXPECT_TRUE(events.empty());
}

TEST(OperationRatingTest, TimeWithinParIsWholeAndFallsToNothingAtThreeTimesPar) {
  struct Case {
    double Seconds;
    float Par;
    float Rating;
  };
  // Up to par the rating is 1, then it falls in a straight line over two more pars: 30 s against
  // 20 is 10 s over, so 1 - 10 / 40 = 0.75. A par of 0 or less means no time limit, and even 999 s
  // rate 1.
  for (const Case& c : std::vector<Case>{{0, 20, 1},
                                         {20, 20, 1},
                                         {30, 20, 0.75f},
                                         {40, 20, 0.5f},
                                         {60, 20, 0},
                                         {500, 20, 0},
                                         {999, 0, 1},
                                         {999, -1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.Seconds << " s against " << c.Par);
    EXPECT_NEAR(Operation::TimeRating(c.Seconds, c.Par), c.Rating, 1e-5f);
  }
}

TEST(OperationRatingTest, StarsComeFromTheMeanAndNeverFallBelowOne) {
  struct Case {
    float Mean;
    int Stars;
  };
  // The limits belong to the better grade: 0.8 still earns three stars and 0.5 still earns two.
  for (const Case& c : std::vector<Case>{{1, 3}, {0.8f, 3}, {0.79f, 2}, {0.5f, 2}, {0.49f, 1}, {0, 1}}) {
    SCOPED_TRACE(c.Mean);
    EXPECT_EQ(OperationsManager::StarsFor(c.Mean), c.Stars);
  }
}

TEST_F(OperationsManagerTest, WrongMovesGoToTheStepAtHandAndTheMeanRatesTheLevel) {
  auto& a = AddOperation(*levelObject, "A", {MakeInstrument("I1")});
  auto& b = AddOperation(*levelObject, "B", {MakeInstrument("I2")});
  auto& c = AddOperation(*levelObject, "C", {MakeInstrument("I3")});
  manager->SetStages({Stage({&a, &b}), Stage({&c})});
  manager->InitLevel();
  EXPECT_FLOAT_EQ(manager->MeanRating(), 1) << "nothing done yet";

  // Nothing runs: the stage's first step still to do takes them.
  manager->NoteWrongMove();
  manager->NoteWrongMove();
  EXPECT_EQ(a.WrongMoves(), 2);
  // B runs: B takes it, though A comes first.
  manager->DoOperation(&b);
  manager->NoteWrongMove();
  EXPECT_EQ(b.WrongMoves(), 1);
  EXPECT_EQ(a.WrongMoves(), 2);
  b.Finish();
  manager->DoOperation(&a);
  a.Finish();
  // With no par set and no time spent, only the wrong moves lower the rating, each by the same
  // cost.
  EXPECT_NEAR(a.Rating(), 1 - 2 * Operation::WRONG_MOVE_COST, 1e-5f);
  EXPECT_NEAR(b.Rating(), 1 - Operation::WRONG_MOVE_COST, 1e-5f);

  // C is judged half by its kind, and it runs past its par.
  c.Kind = 0.5f;
  c.SetParSeconds(0.1f);
  manager->DoOperation(&c);
  // Nine frames are about 0.15 s, past the par of 0.1 s but short of the 0.3 s at which the time
  // rating reaches 0. Both factors therefore show in the product, about 0.5 * 0.75.
  Frames(9);
  c.Finish();
  const double seconds = c.Seconds();
  EXPECT_GT(seconds, 0.1);
  EXPECT_LT(seconds, 0.3);
  Frames(5);
  EXPECT_EQ(c.Seconds(), seconds) << "the clock stops at completion";
  const float cRating = 0.5f * Operation::TimeRating(seconds, 0.1f);
  EXPECT_LT(cRating, 0.5f);
  EXPECT_GT(cRating, 0);
  EXPECT_NEAR(c.Rating(), cRating, 1e-5f);
  // Each operation weighs the same in the mean, whatever stage it belongs to.
  EXPECT_NEAR(manager->MeanRating(), (a.Rating() + b.Rating() + c.Rating()) / 3, 1e-5f);
  EXPECT_EQ(OperationsManager::StarsFor(manager->MeanRating()), 2);

  // A rating never goes below 0 however many wrong moves, nor above 1 for a kind that says more.
  for (int i = 0; i < 10; ++i) a.NoteWrongMove();
  // A now has twelve wrong moves. They count even though it has finished, since the rating is
  // worked out anew at each call.
  EXPECT_EQ(a.Rating(), 0);
  b.Kind = 7;
  // The kind's 7 is cut to 1 before the cost of the wrong move comes off; cutting only the final
  // result would hide that cost and give 1.
  EXPECT_NEAR(b.Rating(), 1 - Operation::WRONG_MOVE_COST, 1e-5f);
}

TEST_F(OperationsManagerTest, TheParIsTheKindsOrTheAuthoredOneScaledByTheLevelAndTheCampaign) {
  auto& a = AddOperation(*levelObject, "A", {MakeInstrument("I1")});
  manager->SetStages({Stage({&a})});
  manager->InitLevel();
  EXPECT_FLOAT_EQ(a.ParSeconds(), Operation::DEFAULT_PAR_SECONDS) << "no par authored: the kind's own";
  a.SetParSeconds(4);
  struct Case {
    float LevelScale;
    float Tightening;
    float Par;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The par is the authored 4 s times both scales, so 1.5 and 0.8 give 4 * 1.5 * 0.8 = 4.8. Zero,
  // negative and NaN scales count as 1, as otherwise they would make the par useless.
  for (const Case& c : std::vector<Case>{{0, 1, 4},  // none authored: one operation is no boss
                                         {1, 1, 4},
                                         {1.5f, 1, 6},        // a patient that deserves more time
                                         {1.5f, 0.8f, 4.8f},  // later in the campaign, less
                                         {1, 0.6f, 2.4f},
                                         {-2, 1, 4},  // scales that make no sense count as 1
                                         {nan, 1, 4},
                                         {1, nan, 4},
                                         {1, 0, 4}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.LevelScale << ", tightening " << c.Tightening);
    manager->SetParScale(c.LevelScale);
    manager->SetParTightening(c.Tightening);
    EXPECT_NEAR(a.ParSeconds(), c.Par, 1e-5f);
  }

  // A boss, five operations or more, gets more time unless it authors its own scale.
  std::vector<Operation*> many{&a};
  for (std::size_t i = 0; i + 1 < OperationsManager::BOSS_OPERATIONS; ++i)
    many.push_back(&AddOperation(*levelObject, "More" + std::to_string(i), {MakeInstrument("M" + std::to_string(i))}));
  BatchedStage first;
  BatchedStage second;
  // Two operations go to the first stage and the others to the second, so neither stage reaches
  // the limit alone and the count has to span the level.
  for (std::size_t i = 0; i < many.size(); ++i) (i < 2 ? first : second).Stage.emplace_back(many[i]);
  manager->SetStages({first, second});
  manager->SetParScale(0);
  manager->SetParTightening(1);
  EXPECT_NEAR(a.ParSeconds(), 4 * OperationsManager::BOSS_PAR_SCALE, 1e-5f);
  // An authored scale replaces the boss scale and is not multiplied with it: 4 * 1.1 = 4.4.
  manager->SetParScale(1.1f);
  EXPECT_NEAR(a.ParSeconds(), 4.4f, 1e-5f);
  // Back to one operation, so that the boss scale plays no part in the timing below.
  manager->SetStages({Stage({&a})});

  // One run of 1.5 s: inside a loose par, over a tight one.
  manager->SetParScale(1);
  manager->SetParTightening(1);
  a.SetParSeconds(1);
  manager->DoOperation(&a);
  Frames(90);
  a.Finish();
  EXPECT_NEAR(a.Seconds(), 1.5, 0.02);
  // 1.5 s against a par of 1 s is half a second over, which rates about 0.75.
  EXPECT_LT(a.Rating(), 1);
  // The finished run is rated again against the new par. 1.6 s covers the whole run, while the 0.5
  // s set next is used up three times over.
  manager->SetParTightening(1.6f);
  EXPECT_FLOAT_EQ(a.Rating(), 1);
  manager->SetParTightening(0.5f);
  EXPECT_NEAR(a.Rating(), 0, 1e-6f) << "three pars of 0.5 s are gone";
}

TEST_F(OperationsManagerTest, SecondsExcludedFromTheRatingDoNotCountAgainstThePar) {
  auto& a = AddOperation(*levelObject, "A", {MakeInstrument("I1")});
  manager->SetStages({Stage({&a})});
  manager->InitLevel();
  a.SetParSeconds(0.5f);
  manager->DoOperation(&a);
  // Sixty frames are 1 s, twice the par. With 0.75 s excluded, 0.25 s remain, which is inside it.
  Frames(60);
  a.ExcludeFromRating(0.75);  // a tutorial window was read for most of that second
  a.ExcludeFromRating(-3);    // nonsense is ignored
  // If infinity were accepted, no later time could ever bring the clock above 0 again.
  a.ExcludeFromRating(std::numeric_limits<double>::infinity());
  a.Finish();
  EXPECT_NEAR(a.Seconds(), 0.25, 0.02);
  EXPECT_FLOAT_EQ(a.Rating(), 1);
  // More is excluded than is left, even after the run has ended, and the result stops at 0 instead
  // of turning negative.
  a.ExcludeFromRating(5);
  EXPECT_EQ(a.Seconds(), 0) << "never below nothing";

  // The next run starts its clock afresh.
  manager->InitLevel();
  manager->DoOperation(&a);
  Frames(30);
  // The 5.75 s excluded from the first run must not carry over, or these thirty frames would read
  // as 0.
  EXPECT_NEAR(a.Seconds(), 0.5, 0.02);
}
