/*
 * Drives camera switching through level events. The fixture gives one CameraPositionActivator to
 * two positions and to a CameraOperationSwitcher, which also gets the LevelNotifier. A test raises
 * an operation's start or completion on the notifier, then reads the outcome twice: as the
 * activator's current position and as the active flags of the position objects. Both positions are
 * registered before a test body runs, so each test begins with both views off and no current one.
 */
#include "engine/authoring/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "game/GameTypes.h"
#include "game/flow/CameraOperationSwitcher.h"
#include "game/flow/CameraPosition.h"
#include "game/flow/CameraPositionActivator.h"
#include "game/flow/OperationPositions.h"
#include "game/operations/Operation.h"
#include "tests/common/TestRuntime.h"

#include <memory>

namespace {

// Does no work: an operation serves here as the argument of the hub's events and as the object
// whose components tell which view it wants.
class IdleOperation : public Operation {
 public:
  float Progress() const override { return 0; }

 protected:
  void DoLogic() override {}
};

// A position kind of the tests' own, to show keys come from the component's concrete type.
class LeftHandPosition : public Engine::Component, public IOperationPosition {};

class CameraPositionTest : public Engine::Testing::RuntimeTest {
 protected:
  CameraPositionTest() {
    RegisterGameAndEngineTypes();
    activator = std::make_shared<CameraPositionActivator>();
    hub = std::make_shared<LevelNotifier>();
    switcher = std::make_unique<CameraOperationSwitcher>(hub, activator);
    defaultView = &AddPosition<DefaultCameraPosition>("Default View");
    rightHandView = &AddPosition<RightHandCamera>("Right Hand View");
  }
  // Plays the part of injection. Construct registers the position and turns its object off, unless
  // the position is already registered or its key is taken.
  template <class T>
  T& AddPosition(const char* name) {
    auto& position = ActiveScene().CreateObject(name).AddComponent<T>();
    position.Construct(activator);
    return position;
  }
  Operation& AddOperation(const char* name) {
    auto& object = ActiveScene().CreateObject(name);
    return object.AddComponent<IdleOperation>();
  }
  [[nodiscard]] bool Active(const CameraPosition* p) const { return p->Owner().ActiveSelf(); }

  // Declared before the switcher, so the switcher is destroyed first, while the activator and hub
  // it was given are still held here.
  std::shared_ptr<CameraPositionActivator> activator;
  std::shared_ptr<LevelNotifier> hub;
  std::unique_ptr<CameraOperationSwitcher> switcher;
  DefaultCameraPosition* defaultView = nullptr;
  RightHandCamera* rightHandView = nullptr;
};

TEST_F(CameraPositionTest, RegisteringTurnsPositionsOffAndATwiceInjectedPositionCountsOnce) {
  EXPECT_FALSE(Active(defaultView));
  EXPECT_FALSE(Active(rightHandView));
  // Turned on by hand so that a second registration would show: it would turn the object off
  // again.
  defaultView->Owner().SetActive(true);
  defaultView->Construct(activator);
  EXPECT_EQ(activator->Count(), 2u);
  EXPECT_TRUE(Active(defaultView)) << "a position already registered is left alone";
}

TEST_F(CameraPositionTest, OperationsSwitchAndResetTheViewAsTheTableSays) {
  Operation& plain = AddOperation("Cut");
  Operation& rightHanded = AddOperation("Stitch");
  rightHanded.Owner().AddComponent<RightHandPosition>();

  struct Row {
    const char* What;
    Operation* Op;
    bool Started;
    const CameraPosition* Expected;
  };
  // The rows share one activator and run in order, each starting from the view the row before
  // left. The third expects the default view only because the second brought it.
  const Row rows[] = {
      {"a plain operation starts: nothing is active yet", &plain, true, nullptr},
      {"any completion brings the default view", &plain, false, defaultView},
      {"a plain operation leaves the default view on", &plain, true, defaultView},
      {"a right-hand operation switches to its view", &rightHanded, true, rightHandView},
      {"its completion returns to the default view", &rightHanded, false, defaultView},
  };
  for (const Row& row : rows) {
    if (row.Started) {
      hub->OnOperationStarted.Raise(*row.Op);
    } else {
      hub->OnOperationCompleted.Raise(*row.Op);
    }
    EXPECT_EQ(activator->CurrentPosition(), row.Expected) << row.What;
    // A null Expected equals neither view, so the first row demands that both are off.
    EXPECT_EQ(Active(defaultView), row.Expected == defaultView) << row.What;
    EXPECT_EQ(Active(rightHandView), row.Expected == rightHandView) << row.What;
  }
}

TEST_F(CameraPositionTest, AnUnregisteredPositionTurnsTheCurrentOneOffAndLeavesNone) {
  // Gives the activator a current position first; without it the null expected below would already
  // hold before the event.
  activator->SetCameraByType(typeid(IDefaultCameraPosition));
  Operation& odd = AddOperation("Odd");
  odd.Owner().AddComponent<LeftHandPosition>();
  hub->OnOperationStarted.Raise(odd);
  EXPECT_EQ(activator->CurrentPosition(), nullptr);
  EXPECT_FALSE(Active(defaultView));
}

TEST_F(CameraPositionTest, ASecondPositionUnderATakenKeyIsRefused) {
  ExpectErrors();
  auto& second = AddPosition<DefaultCameraPosition>("Second Default");
  EXPECT_EQ(activator->Count(), 2u);
  EXPECT_TRUE(log.Contains("already has"));
  activator->SetCameraByType(typeid(IDefaultCameraPosition));
  EXPECT_EQ(activator->CurrentPosition(), defaultView);
  // Turning the object off is part of registering, so a refused position keeps its object active.
  EXPECT_TRUE(second.Owner().ActiveSelf());
}

}  // namespace
