/*
 * Checks operations from start to completion, together with the parts they rely on: merge chains,
 * the clamped target position, pointer lookup on the table and placement. An operation gets its
 * spawn transform from Init, then StartOperation creates the instrument, subscribes to drags and
 * runs the first logic pass; later passes come with frames. Finish or disabling the component ends
 * the logic. The instrument is moved by setting a point in TargetPositionController and then
 * stepping towards it.
 */
#include "engine/input/PointerInput.h"
#include "game/operations/OperationPlacement.h"
#include "game/operations/Utils.h"
#include "tests/game/operations/OperationTestSupport.h"

#include <cmath>

using namespace GameTesting;
using OperationInstrument::ClampedTargetPosition;

TEST(ItemsContainerTest, ChainsByLength) {
  // The plain TEST has no fixture, so it makes its own runtime to supply a scene.
  Engine::Runtime runtime;
  auto& o = runtime.ActiveScene().CreateObject("O");
  auto& container = o.AddComponent<ItemsContainer>();
  auto A = MakeItem("A"), B = MakeItem("B"), C = MakeItem("C"), D = MakeItem("D"), E = MakeItem("E");
  const std::vector<std::shared_ptr<ItemData>> all = {A, B, C, D, E};
  // Each item is merged from two of the one before it, so a chain of n needs 2 to the power n - 1
  // first items: three items need 4.
  const std::size_t expected[] = {1, 2, 4, 8, 16};
  for (std::size_t n = 1; n <= 5; ++n) {
    // The two iterators build a vector of the first n items, so n = 3 gives {A, B, C}.
    container.SetItems({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)});
    auto merge = container.GetItemsToMerge();
    EXPECT_EQ(merge.size(), expected[n - 1]) << n;
    // The list holds copies of the first item alone; higher tiers come from merging.
    for (const auto& item : merge) EXPECT_EQ(item, A);
  }
  container.SetItems({A, B, C});
  EXPECT_EQ(container.GetNextItem(A.get()), B);
  EXPECT_EQ(container.GetNextItem(B.get()), C);
  EXPECT_EQ(container.GetNextItem(C.get()), nullptr);
  EXPECT_TRUE(container.IsLastItem(C.get()));
  EXPECT_FALSE(container.IsLastItem(B.get()));
  // In a chain of one, the item is both first and last: one copy is handed out and nothing follows
  // it.
  container.SetItems({C});
  EXPECT_EQ(container.GetItemsToMerge(), (std::vector<std::shared_ptr<ItemData>>{C}));
  EXPECT_EQ(container.GetNextItem(C.get()), nullptr);
}

TEST_F(OperationTest, StartRunsTheLogicOnceBeforeReturningAndCompleteUndoesEverything) {
  AddCameraAndTable();
  auto& level = ActiveScene().CreateObject("Level");
  auto& spawn = level.CreateChild("Spawn");
  spawn.GetTransform().SetPosition({2, 1, 0});
  auto instrument = MakeInstrument("Scalpel");
  auto& op = AddOperation(level, "Cut", {MakeItem("Blade"), instrument});
  op.Init(&spawn.GetTransform(), nullptr);
  // The target is the last item of the chain, not the Blade in front of it.
  EXPECT_EQ(op.Target(), instrument.get());
  op.StartOperation();
  // No frame has run yet, so this pass came from inside StartOperation.
  EXPECT_EQ(op.LogicPasses, 1);
  ASSERT_NE(op.CurrentInstrument(), nullptr);
  // The Ref turns false once the instrument is destroyed, which lets the test ask about it after
  // Finish. A raw pointer could not tell.
  Engine::Ref<Instrument> tool(op.CurrentInstrument());
  EXPECT_EQ(tool->GetTransform().Position(), (Engine::Vec3{2, 1, 0}));
  // One of the two is the event's built-in handler that does nothing, the other is the
  // operation's. After completion the count is back to 1.
  EXPECT_EQ(UIInput::onDrag.Count(), 2u) << "subscribed while running";
  Frames(3);
  // One pass at the start plus one for each of three frames makes 4.
  EXPECT_EQ(op.LogicPasses, 4);

  int completions = 0;
  // Another operation would add 100, so a total of 1 proves both a single call and the right
  // argument.
  op.onComplete.Add([&](Operation& done) { completions += &done == &op ? 1 : 100; });
  op.Finish();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tool) << "the instrument is destroyed";
  EXPECT_EQ(UIInput::onDrag.Count(), 1u);
  Frames(2);
  EXPECT_EQ(op.LogicPasses, 4) << "no logic after completion";
  EXPECT_TRUE(op.Owner().ActiveSelf());
}

TEST_F(OperationTest, DisablingTheOperationEndsItsLogicForGood) {
  auto& level = ActiveScene().CreateObject("Level");
  auto& op = AddOperation(level, "Cut", {MakeInstrument("Scalpel")});
  op.Init(&level.GetTransform(), nullptr);
  op.StartOperation();
  op.SetEnabled(false);
  // Enabling again must not resume the logic: the count stays at the one pass made by
  // StartOperation, even after two more frames.
  op.SetEnabled(true);
  Frames(2);
  EXPECT_EQ(op.LogicPasses, 1);
  EXPECT_FALSE(op.IsLogicRunning());
}

TEST_F(OperationTest, TheInstrumentGlidesAtConstantSpeedAndNeverOvershoots) {
  auto& level = ActiveScene().CreateObject("Level");
  auto& op = AddOperation(level, "Cut", {MakeInstrument("Scalpel")});
  op.Init(&level.GetTransform(), nullptr);
  op.StartOperation();
  Engine::Transform& tool = op.CurrentInstrument()->GetTransform();
  // Speed 10 per second over a 1/100 s frame: steps of 0.1.
  Step(0.01);
  // The tool starts at the origin, so the target is 0.05 away, less than one step of 0.1. The move
  // must land on it and not go past.
  op.TargetPositionController->SetValue({0.05f, 0, 0});
  op.MoveInstrumentToTargetPosition();
  EXPECT_EQ(tool.Position(), (Engine::Vec3{0.05f, 0, 0})) << "within one step: exactly on the target";
  op.TargetPositionController->SetValue({1.05f, 0, 0});
  op.MoveInstrumentToTargetPosition();
  // One full step from 0.05 gives 0.05 + 0.1 = 0.15.
  EXPECT_NEAR(tool.Position().x, 0.15f, 1e-5f);
  // The remaining 0.9 takes about nine steps. The other calls check that the tool stays on the
  // target once it is there.
  for (int i = 0; i < 20; ++i) op.MoveInstrumentToTargetPosition();
  EXPECT_EQ(tool.Position(), (Engine::Vec3{1.05f, 0, 0}));
}

TEST(ClampedTargetPositionTest, RadiusMarginAndLiveClamp) {
  struct Case {
    float MaxLength;
    bool SetExactly;
    float Radius;  // expected clamp radius for a far point; 0: unclamped
  };
  // The constructor adds 0.01 to the length it is given, so 2 clamps at 2.01 and 0 at 0.01.
  // SetMaxLength takes its value exactly, and there 0 means no clamp at all.
  for (const Case& c : {Case{2, false, 2.01f}, Case{2, true, 2.0f}, Case{0, false, 0.01f}, Case{0, true, 0}}) {
    ClampedTargetPosition target(c.MaxLength, {1, 0, 1});
    if (c.SetExactly) target.SetMaxLength(c.MaxLength);
    // This point lies 10 units from the centre (1, 0, 1), well beyond each of the radii tested.
    target.SetValue({11, 0, 1});
    const float distance = glm::length(target.Value() - Engine::Vec3{1, 0, 1});
    if (c.Radius > 0) {
      EXPECT_NEAR(distance, c.Radius, 1e-5f) << c.MaxLength << " " << c.SetExactly;
    } else {
      EXPECT_EQ(target.Value(), (Engine::Vec3{11, 0, 1}));
    }
  }
  ClampedTargetPosition grow(2, {0, 0, 0});
  grow.SetValue({5, 0, 0});
  // SetValue keeps the point as given and the clamp is applied on reading. The stored x of 5 reads
  // as 4 with radius 4 and as 5 with radius 10.
  grow.SetMaxLength(4);
  EXPECT_NEAR(grow.Value().x, 4, 1e-5f) << "the stored point comes back as the radius grows";
  grow.SetMaxLength(10);
  EXPECT_EQ(grow.Value(), (Engine::Vec3{5, 0, 0}));
}

TEST_F(OperationTest, PointerOverTheTableMovesTheTargetInItsPlaneOnly) {
  AddCameraAndTable();
  auto& level = ActiveScene().CreateObject("Level");
  auto& op = AddOperation(level, "Cut", {MakeInstrument("Scalpel")});
  op.Init(&level.GetTransform(), nullptr);
  op.StartOperation();
  // A height other than the table hit's own shows that y is taken from the target, while x and z
  // come from the hit.
  op.TargetPositionController->SetValue({0, 0.5f, 0});
  // The screen centre looks straight down at the origin.
  const Engine::Vec3 hit = op.GetPositionXZ({270, 480});
  EXPECT_NEAR(hit.x, 0, 1e-3f);
  EXPECT_NEAR(hit.z, 0, 1e-3f);
  EXPECT_EQ(hit.y, 0.5f) << "the target keeps its height";
  // A point 130 pixels right of the centre must hit the table on the positive x side.
  const Engine::Vec3 right = op.GetPositionXZ({400, 480});
  EXPECT_GT(right.x, 0.5f);

  // Far off the table: nothing under the pointer, the target stays.
  Engine::SceneObject::Destroy(ActiveScene().Find("Table"));
  Frames(1);
  // This differs from the earlier hit at the origin, so the check can tell the kept target from a
  // remembered hit.
  op.TargetPositionController->SetValue({3, 0.5f, 3});
  EXPECT_EQ(op.GetPositionXZ({270, 480}), (Engine::Vec3{3, 0.5f, 3}));

  // UpdateInstrumentPosition follows the held pointer only.
  op.UpdateInstrumentPosition();
  // No pointer is pressed in this test, so the call must leave the target where it was.
  EXPECT_EQ(op.TargetPositionController->Value(), (Engine::Vec3{3, 0.5f, 3}));
}

TEST_F(OperationTest, PlacementFallsBackToItsOwnTransformAndIsNullIsAPlainTest) {
  auto& o = ActiveScene().CreateObject("Op");
  o.AddComponent<TestOperation>();
  auto& placement = o.AddComponent<OperationPlacement>();
  // No transform has been assigned to the placement, so it answers with that of its own object.
  EXPECT_EQ(&placement.PlacementTransform(), &o.GetTransform());

  Engine::Ref<Engine::SceneObject> ref(o);
  Engine::SceneObject::Destroy(&o);
  // IsNull asks whether the reference was ever set, not whether its object is still alive. Code
  // that needs to know about destruction must test the Ref itself.
  EXPECT_FALSE(Utils::IsNull(ref)) << "destroyed but still referenced";
  EXPECT_TRUE(Utils::IsNull(Engine::Ref<Engine::SceneObject>()));
  // The fraction is kept: 1.5 does not become a whole number of units.
  EXPECT_EQ(Utils::ToSpan(1.5f).count(), 1.5);
}
