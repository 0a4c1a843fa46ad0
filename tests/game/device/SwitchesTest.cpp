/*
 * Puts small switch components into a test runtime and checks the engine state they change: time
 * scale, target frame rate, multi-touch, ignored collider pairs and the scene that outlives a
 * load. The first three tests build objects from authored JSON through WithComponent, then read
 * the state back, stepping frames where the effect needs one. That state is shared by the
 * components of one test, so each later step starts from what the earlier ones left behind.
 */
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/device/DisableSelfCollisions.h"
#include "tests/game/ui/ScreenFixture.h"

#include <string>
#include <vector>

using Engine::SceneObject;
using ScreenTesting::ScreenTest;

namespace {

class SwitchesTest : public ScreenTest {
 protected:
  // An object holding one component given as authored JSON.
  SceneObject& WithComponent(const std::string& componentJson, bool active = true) {
    // The active flag goes in as a bare JSON literal and componentJson is pasted unescaped, so it
    // must be one complete JSON object: {"type": "FPSLocker"} gives the array [{"type":
    // "FPSLocker"}].
    return Add(R"({"objects": [{"id": "o", "name": "Switch", "active": )" + std::string(active ? "true" : "false") +
               R"(, "components": [)" + componentJson + "]}]}");
  }
};

}  // namespace

TEST_F(SwitchesTest, TimeScaleEnablerPausesGameTimeWhileActive) {
  SceneObject& pause = WithComponent(R"({"type": "TimeScaleEnabler"})");
  EXPECT_EQ(Engine::Time::TimeScale(), 0);
  // Read once the pause is in force. The comparison below is exact because a scale of 0 adds
  // nothing per frame, however many frames run.
  const float before = Engine::Time::TimeSinceStart();
  Frames(5);
  EXPECT_EQ(Engine::Time::TimeSinceStart(), before);
  pause.SetActive(false);
  EXPECT_EQ(Engine::Time::TimeScale(), 1);

  // The disable value 2 differs from the 1 seen above, which tells the authored value apart from a
  // plain reset to normal speed.
  SceneObject& slow = WithComponent(R"({"type": "TimeScaleEnabler", "enableTimeScale": 0.25, "disableTimeScale": 2})");
  EXPECT_EQ(Engine::Time::TimeScale(), 0.25f);
  SceneObject::Destroy(&slow);  // destruction deactivates too
  EXPECT_EQ(Engine::Time::TimeScale(), 2);
}

TEST_F(SwitchesTest, FPSLockerSetsTheTargetFrameRateOnTheFirstFrame) {
  WithComponent(R"({"type": "FPSLocker"})");
  EXPECT_EQ(Engine::Application::TargetFrameRate(), -1) << "not at creation";
  Frames(1);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
  WithComponent(R"({"type": "FPSLocker", "_targetFPS": 30, "_enableInEditor": false})");
  Frames(1);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 30) << "there is no editor, so the flag does not hold it back";
}

TEST_F(SwitchesTest, MultitouchSwitcherAppliesItsSettingAtEveryActivation) {
  auto& pointers = runtime->Service<Engine::PointerInput>();
  ASSERT_TRUE(Engine::Input::MultiTouchEnabled());
  SceneObject& single = WithComponent(R"({"type": "MultitouchSwitcher"})");
  EXPECT_FALSE(Engine::Input::MultiTouchEnabled());
  pointers.PointerDown(0, {10, 10});
  pointers.PointerDown(1, {50, 50});
  Frames(1);
  EXPECT_EQ(Engine::Input::TouchCount(), 1) << "only the first finger is delivered";
  // Both pointers are lifted, the undelivered one too, before the setting changes, so the second
  // half starts with no finger down.
  pointers.PointerUp(0, {10, 10});
  pointers.PointerUp(1, {50, 50});
  Frames(2);

  // Set by hand to the opposite of what the component applies; otherwise a deactivation that wrote
  // false again would go unnoticed.
  Engine::Input::SetMultiTouchEnabled(true);
  single.SetActive(false);
  EXPECT_TRUE(Engine::Input::MultiTouchEnabled()) << "deactivation leaves the switch alone";
  single.SetActive(true);
  EXPECT_FALSE(Engine::Input::MultiTouchEnabled());

  // The first switcher is still active with its own false, so this shows that the latest
  // activation decides.
  WithComponent(R"({"type": "MultitouchSwitcher", "_enable": true})");
  EXPECT_TRUE(Engine::Input::MultiTouchEnabled());
}

TEST_F(SwitchesTest, DisableSelfCollisionsPairsEveryColliderOfTheBodyOnce) {
  SceneObject& body = Add(R"({"objects": [
    {"id": "body", "name": "Body", "components": [{"type": "BoxCollider"}]},
    {"id": "arm", "name": "Arm", "parent": "body", "components": [{"type": "SphereCollider"}]},
    {"id": "hand", "name": "Hand", "parent": "arm", "components": [{"type": "BoxCollider"}]},
    {"id": "spare", "name": "Spare", "parent": "body", "active": false, "components": [{"type": "BoxCollider"}]}]})");
  SceneObject& other = ActiveScene().CreateObject("Table");
  auto& table = other.AddComponent<Engine::BoxCollider>();
  // The pair count is read with no frame in between, so pairing happens while the component is
  // added. The whole hierarchy therefore has to exist before this line.
  body.AddComponent<DisableSelfCollisions>();

  Engine::PhysicsWorld& world = runtime->Service<Engine::PhysicsWorld>();
  // Three active colliders make 3 * 2 / 2 = 3 unordered pairs. Counting both orders, or letting
  // the spare in (4 * 3 / 2), would give 6.
  EXPECT_EQ(world.IgnoredPairCount(), 3u);
  auto& torso = *body.GetComponent<Engine::Collider>();
  auto& arm = *body.Find("Arm")->GetComponent<Engine::Collider>();
  auto& hand = *body.Find("Arm/Hand")->GetComponent<Engine::Collider>();
  auto& spare = *body.Find("Spare")->GetComponent<Engine::Collider>();
  EXPECT_TRUE(world.IsCollisionIgnored(torso, arm));
  EXPECT_TRUE(world.IsCollisionIgnored(torso, hand));
  EXPECT_TRUE(world.IsCollisionIgnored(arm, hand));
  EXPECT_FALSE(world.IsCollisionIgnored(torso, spare)) << "inactive parts are not gathered";
  EXPECT_FALSE(world.IsCollisionIgnored(torso, table));
}

TEST_F(SwitchesTest, DontDestroyOnLoadKeepsItsWholeRootAcrossALoad) {
  // The source ignores the requested name and builds new objects at each call, so the second load
  // brings a Rig and a Ward of its own.
  runtime->SetSceneSource([](const std::string&) -> std::optional<std::vector<std::unique_ptr<SceneObject>>> {
    return Engine::SceneLoader::LoadText(R"({"objects": [
      {"id": "rig", "name": "Rig"},
      {"id": "keeper", "name": "Keeper", "parent": "rig", "components": [{"type": "DontDestroyOnLoad"}]},
      {"id": "ward", "name": "Ward"}]})",
                                         "scenes/Ward.json", Engine::TypeRegistry::Global(), nullptr);
  });
  ASSERT_TRUE(runtime->LoadSceneNow("Ward"));
  // Held as Ref because it is tested again after the load: a Ref to a destroyed object reads as
  // false, where a raw pointer would dangle.
  Engine::Ref<SceneObject> rig(runtime->PersistentScene().Find("Rig"));
  ASSERT_TRUE(rig);
  Engine::Ref<SceneObject> ward(ActiveScene().Find("Ward"));
  // The component sits on the child Keeper, yet it is the root Rig that has left the active scene.
  EXPECT_EQ(ActiveScene().Find("Rig"), nullptr);

  Engine::SceneManager::LoadScene("Ward");
  Frames(1);
  EXPECT_TRUE(rig);
  EXPECT_TRUE(rig->ActiveInHierarchy());
  EXPECT_NE(rig->Find("Keeper"), nullptr);
  EXPECT_FALSE(ward);
}
