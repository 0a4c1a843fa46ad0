/*
 * Checks when target buttons light, dim, refuse a press, vanish and are reused. The fixture wires
 * the real handler to the hub and merge objects that the tests drive, MakeLevel builds a level and
 * raises its start event, and each started operation leaves its name in the started list. An
 * inventory set before MakeLevel is read as the level starts; a later change must be followed by
 * raising onItemMerged. Tests then tap buttons and finish operations through Complete.
 */
#include "engine/di/Container.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/operations/OperationPlacement.h"
#include "game/targets/ButtonStates.h"
#include "game/targets/OperationTargetHandler.h"
#include "tests/game/inventory/InventoryTestSupport.h"

namespace GameTesting {
namespace {

// Target buttons from the game's own "Canvas" and "Target Button" resources, made by the real
// handler through a container, over a level of test operations seen by a camera from above.
class TargetButtonTest : public InventoryTest {
 protected:
  TargetButtonTest() {
    auto& cam = ActiveScene().CreateObject("Camera");
    cam.SetTag("MainCamera");
    // Ten units up and pitched by 90 degrees, the camera looks straight down on operations laid
    // out at height 0.
    cam.GetTransform().SetPosition({0, 10, 0});
    cam.GetTransform().SetEulerAngles({90, 0, 0});
    cam.AddComponent<Engine::Camera>();
    // Bound as ready instances, so the handler listens to the same hub and merges the tests raise
    // events on. All four bindings must be in before Resolve builds the handler.
    container.BindInstance(hub);
    container.BindInstance(merges);
    container.Bind<TargetButton::Factory>().AsSingle();
    container.Bind<OperationTargetHandler>().AsSingle();
    handler = container.Resolve<OperationTargetHandler>("test");
    // Keeps the order of starts, so a test can check that an operation started and also that
    // nothing else did.
    hub->OnOperationStarted.Add([this](Operation& o) { started.push_back(o.Owner().Name()); });
  }

  // A level of one stage (or one stage per operation) whose operations stand at the given x.
  OperationsManager& MakeLevel(const std::vector<std::shared_ptr<InstrumentData>>& instruments, bool oneStage = true) {
    Engine::SceneObject& patient = ActiveScene().CreateObject("Patient " + std::to_string(++levelCount));
    auto& level = patient.AddComponent<OperationsManager>();
    level.Construct(hub);
    level.SetSpawnPoint(&patient.GetTransform());
    std::vector<BatchedStage> stages(oneStage ? 1 : instruments.size());
    // Drops the pointers to the last level's operations, which a test may have destroyed by now.
    ops.clear();
    for (std::size_t i = 0; i < instruments.size(); ++i) {
      // Names follow the order of the instruments: the first operation is "A", the second "B". The
      // started list is checked against these.
      auto& object = patient.CreateChild(std::string(1, static_cast<char>('A' + i)));
      // Three to a row, so the buttons stand clear of each other: index 1 lands at x 0, z 2 and
      // index 4 at x 0, z -2.
      object.GetTransform().SetPosition({-3.0f + 3.0f * static_cast<float>(i % 3), 0, i < 3 ? 2.0f : -2.0f});
      auto& op = object.AddComponent<TestOperation>();
      op.GetComponent<ItemsContainer>()->SetItems({instruments[i]});
      object.AddComponent<OperationPlacement>();
      ops.push_back(&op);
      // The index into the stages is always 0 for a single stage, else the operation's own number.
      stages[oneStage ? 0 : i].Stage.emplace_back(&op);
    }
    // The start event comes last, so its listeners find the stages set, the hub pointing at this
    // level and the level initialised.
    level.SetStages(std::move(stages));
    hub->SetManager(&level);
    level.InitLevel();
    hub->OnLevelStart.Raise();
    Frames(1);  // buttons take their places over the operations
    return level;
  }
  TargetButton* ButtonOf(const std::shared_ptr<InstrumentData>& item) { return handler->ButtonOf(item.get()); }
  // Sends press and release as two pointer frames at one spot. The centre is read once, as the
  // button may move or shrink after the press.
  void Tap(const TargetButton* button) {
    const Engine::Vec2 at = CentreOf(*button);
    PointerFrame({Down(at)});
    PointerFrame({Up(at)});
  }
  // A press and release through the pointer input, the way the game reads a finger.
  void Press(const TargetButton* button) {
    auto& input = runtime->Service<Engine::PointerInput>();
    const Engine::Vec2 at = CentreOf(*button);
    // A frame runs between down and up, so the press is seen before the release.
    input.PointerDown(0, at);
    Frames(1);
    input.PointerUp(0, at);
    Frames(1);
  }
  // Takes the operation's place in the list given to MakeLevel; the frame lets the buttons react
  // to its end.
  void Complete(int index) {
    ops[static_cast<std::size_t>(index)]->Finish();
    Frames(1);
  }
  // Says only whether the button is there, lit or dim.
  bool Shown(const TargetButton* button) const { return button->Owner().ActiveSelf(); }

  Engine::Di::Container container;
  std::shared_ptr<OperationTargetHandler> handler;
  std::vector<TestOperation*> ops;
  std::vector<std::string> started;
  std::shared_ptr<InstrumentData> clamp = MakeInstrument("clamp");
  std::shared_ptr<InstrumentData> suction = MakeInstrument("suction");
};

TEST_F(TargetButtonTest, AButtonDimmedByAnotherOperationComesBackLitAndStillStartsItsOwn) {
  // Set before the level exists and with no merge event raised, so the buttons can be lit only
  // from what the inventory already holds.
  merges->CurrentInventory = {scalpel, clamp, suction};  // all three instruments already merged
  MakeLevel({scalpel, clamp, suction});
  TargetButton* a = ButtonOf(scalpel);
  TargetButton* b = ButtonOf(clamp);
  TargetButton* c = ButtonOf(suction);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(a->IsLit() && b->IsLit() && c->IsLit()) << "lit at stage start from the snapshot";

  Tap(a);
  EXPECT_EQ(started, (std::vector<std::string>{"A"}));
  EXPECT_FALSE(b->IsLit());
  Tap(b);  // dimmed: cannot be pressed while A runs
  EXPECT_EQ(started, (std::vector<std::string>{"A"}));
  Frames(60);  // A runs longer than the buttons take to shrink away
  Complete(0);
  EXPECT_TRUE(b->IsLit() && c->IsLit());
  // B shrank while A ran, so lighting it again has to restore its size too.
  EXPECT_EQ(b->Owner().GetTransform().LocalScale(), Engine::Vec3(1, 1, 1)) << "back at full size, so it can be pressed";
  // C goes before B, so B is dimmed and lit a second time without having been pressed.
  Tap(c);
  Complete(2);
  ASSERT_TRUE(b->IsLit()) << "B was never pressed: it must not vanish";
  Tap(b);
  EXPECT_EQ(started, (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(TargetButtonTest, OnePressStartsOneOperationAndThePressedButtonGoesAwayForTheLevel) {
  merges->CurrentInventory = {scalpel};
  // One stage for each operation: finishing A is what brings in the clamp's stage.
  MakeLevel({scalpel, clamp}, false);
  TargetButton* a = ButtonOf(scalpel);
  Tap(a);
  // The second tap comes at once, while the button is still on its way out.
  Tap(a);
  EXPECT_EQ(started, (std::vector<std::string>{"A"}));
  Frames(30);  // its deactivate tween runs out
  EXPECT_FALSE(Shown(a));
  Complete(0);  // the next stage starts; the pressed button stays hidden
  Frames(2);
  EXPECT_FALSE(Shown(a));
  EXPECT_TRUE(Shown(ButtonOf(clamp)));
}

TEST_F(TargetButtonTest, APressOnADimButtonShakesItAndSaysWhatIsMissing) {
  MakeLevel({scalpel, clamp});
  TargetButton* a = ButtonOf(scalpel);
  // Nothing has been merged here, so the button is shown but dim.
  ASSERT_TRUE(a != nullptr && Shown(a) && !a->IsLit());
  Engine::Transform* refusal = a->Owner().GetTransform().Find("Refusal");
  ASSERT_NE(refusal, nullptr) << "the template carries the answer";
  Engine::SceneObject* label = &refusal->Owner();
  EXPECT_FALSE(label->ActiveSelf());

  Press(a);
  EXPECT_TRUE(started.empty()) << "a dim button starts nothing";
  EXPECT_TRUE(a->IsRefusing());
  // The wrong move counts against the operation whose button was pressed, not the whole stage.
  EXPECT_EQ(ops[0]->WrongMoves(), 1) << "a wrong move against its step";
  EXPECT_EQ(ops[1]->WrongMoves(), 0);
  EXPECT_TRUE(label->ActiveSelf());
  const Engine::Transform* pulse = a->Owner().GetTransform().Find("Pulse");
  ASSERT_NE(pulse, nullptr);
  Frames(6);
  EXPECT_NE(pulse->LocalEulerAngles().z, 0.0f) << "it wiggles";
  // Runs the full refusal time on top of the 6 frames already passed, so the answer is over even
  // if the cast drops part of a frame.
  Frames(static_cast<int>(TargetButton::REFUSAL_SECONDS * 60));
  EXPECT_FALSE(a->IsRefusing());
  EXPECT_FALSE(label->ActiveSelf()) << "the answer goes away by itself";

  // Lit, the same press starts the operation and gets no answer.
  merges->CurrentInventory = {scalpel};
  merges->onItemMerged.Raise(*scalpel);
  ASSERT_TRUE(a->IsLit());
  Tap(a);
  EXPECT_EQ(started, (std::vector<std::string>{"A"}));
  EXPECT_FALSE(a->IsRefusing());
  // While A runs, pressing the other (dimmed) button answers nothing either.
  Press(ButtonOf(clamp));
  EXPECT_FALSE(ButtonOf(clamp)->IsRefusing());
  EXPECT_EQ(ops[0]->WrongMoves(), 1);
  EXPECT_EQ(ops[1]->WrongMoves(), 0) << "no answer, no wrong move";
}

TEST_F(TargetButtonTest, OnlyTheMergeThatProducesItsInstrumentLightsAButton) {
  MakeLevel({scalpel});
  TargetButton* a = ButtonOf(scalpel);
  EXPECT_TRUE(Shown(a));
  EXPECT_FALSE(a->IsLit());
  // A merge that yields something else raises the same event and must leave the button dim.
  merges->CurrentInventory = {blade2};
  merges->onItemMerged.Raise(*blade2);
  EXPECT_FALSE(a->IsLit());
  merges->CurrentInventory = {scalpel};
  merges->onItemMerged.Raise(*scalpel);
  EXPECT_TRUE(a->IsLit());
}

TEST_F(TargetButtonTest, OperationsSharingAnInstrumentShareOneButton) {
  MakeLevel({scalpel, scalpel});
  // There is a button for each operation, but an instrument is tied to the first one only, so the
  // second stays hidden.
  ASSERT_EQ(handler->ButtonCount(), 2u);
  EXPECT_EQ(ButtonOf(scalpel), handler->ButtonAt(0));
  EXPECT_FALSE(Shown(handler->ButtonAt(1))) << "the second placement gets no button";
}

TEST_F(TargetButtonTest, ButtonsArePooledAcrossLevelsAndSpareOnesHidden) {
  auto& first = MakeLevel({scalpel, clamp, suction, MakeInstrument("saw"), MakeInstrument("gauze")});
  ASSERT_EQ(handler->ButtonCount(), 5u);
  TargetButton* reused = handler->ButtonAt(0);
  // The old level goes first, and a frame passes, before the smaller level takes over the buttons.
  Engine::SceneObject::Destroy(&first.Owner());
  Frames(1);
  MakeLevel({clamp, suction, scalpel});
  // Three instruments use buttons 0 to 2 of the existing five; 3 and 4 are hidden, not destroyed.
  EXPECT_EQ(handler->ButtonCount(), 5u);
  EXPECT_EQ(handler->ButtonAt(0), reused);
  EXPECT_TRUE(Shown(handler->ButtonAt(2)));
  EXPECT_FALSE(Shown(handler->ButtonAt(3)));
  EXPECT_FALSE(Shown(handler->ButtonAt(4)));
}

TEST_F(TargetButtonTest, AnInstrumentWithoutAButtonIsReportedAndSkipped) {
  ExpectErrors();
  MakeLevel({scalpel});
  // The unknown instrument comes first, so the scalpel shows that the handler carries on after the
  // error.
  handler->ActivateTargets({clamp, scalpel});
  EXPECT_TRUE(log.ContainsError("no target button shows 'clamp'"));
  EXPECT_TRUE(Shown(ButtonOf(scalpel)));
}

}  // namespace
}  // namespace GameTesting
