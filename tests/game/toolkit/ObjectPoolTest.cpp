/*
 * Checks the object pool from single requests up to a loaded scene. The pool clones a data asset's
 * prefab when its queue is empty and otherwise hands back the object returned longest ago; a probe
 * component on the prefab records creations and activations to tell the two apart.
 * ObjectReturnerAtPool sends its object back after a set time, which the later tests measure in
 * frames of a sixtieth of a second. The last fixture gets the same pool from an installer listed
 * in a scene.
 */
#include "game/toolkit/pool/ObjectPoolController.h"
#include "game/toolkit/pool/ObjectPoolInstaller.h"
#include "game/toolkit/pool/ObjectReturnerAtPool.h"
#include "game/toolkit/pool/PoolableObjectInfo.h"

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/di/Di.h"
#include "game/GameTypes.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DarirUreDuvideder::ObjectPool;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vec3;

// Records where its object stood each time it was activated.
class ActivationProbe : public Engine::Component {
 public:
  // Noted inside OnActivate, so it shows whether an object was moved before or after it was
  // switched on; its position later could not tell.
  std::vector<Vec3> ActivatedAt;
  // Stays at 1 when an instance is reused and starts afresh in a new clone.
  int Creations = 0;

 protected:
  void OnCreate() override { ++Creations; }
  void OnActivate() override { ActivatedAt.push_back(GetTransform().Position()); }
};

// Builds a data asset in memory, with no file behind it. The "Glow" child is there to show that
// clones bring their children along.
std::shared_ptr<PoolableObjectData> MakeData(const std::string& name, bool withReturner = false) {
  auto root = SceneObject::CreateDetached(name);
  root->AddComponent<ActivationProbe>();
  root->CreateChild("Glow");
  if (withReturner) root->AddComponent<ObjectReturnerAtPool>();
  auto prefab = std::make_shared<Engine::Prefab>();
  // The prefab takes over the template, and root is empty from here on, so components and children
  // must be added before this line.
  prefab->SetRoot(std::move(root));
  auto data = std::make_shared<PoolableObjectData>();
  data->SetAssetIdentity("", name);
  data->SetPrefab(prefab);
  return data;
}

class ObjectPoolTest : public Engine::Testing::RuntimeTest {
 protected:
  ObjectPoolTest() {
    RegisterGameAndEngineTypes();
    // The probe belongs to this test, so the registration of the game's types does not cover it.
    Engine::TypeRegistry::Global().Register<ActivationProbe>("ToolkitTest.ActivationProbe");
    ObjectPoolInstaller installer;
    installer.InstallBindings(container);
    // Bindings go in before Start, and the pool is resolved after it.
    container.Start();
    pool = container.Resolve<IObjectPool>("ObjectPoolTest");
    // Borrowed from pool and used for QueuedCount, which the tests ask of the controller. It is
    // null if the binding gives another class, which the first test checks.
    controller = dynamic_cast<ObjectPoolController*>(pool.get());
  }

  // Asks for an object that is switched on; with no parent given, it stands at the scene's root.
  SceneObject* Get(const std::shared_ptr<PoolableObjectData>& data, Engine::Transform* parent = nullptr) {
    return pool->GetObject(data, true, parent);
  }

  // Declared before pool, so it is destroyed after it: members go in reverse order.
  Engine::Di::Container container{nullptr, "Scene"};
  std::shared_ptr<IObjectPool> pool;
  ObjectPoolController* controller = nullptr;
  std::shared_ptr<PoolableObjectData> spark = MakeData("Spark");
};

TEST_F(ObjectPoolTest, InstallerBindsTheControllerAsOneInstance) {
  ASSERT_NE(controller, nullptr);
  // A second Resolve must give the very same pool; two pools would each keep a queue of their own.
  EXPECT_EQ(container.Resolve<IObjectPool>("ObjectPoolTest"), pool);
}

TEST_F(ObjectPoolTest, NewInstancesAreInjectedClonesMarkedWithTheirData) {
  SceneObject* go = Get(spark);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Name(), "Spark");
  EXPECT_TRUE(go->ActiveInHierarchy());
  EXPECT_EQ(go->GetScene(), &ActiveScene());
  ASSERT_NE(go->GetComponent<PoolableObjectInfo>(), nullptr);
  // The mark names the data asset the object came from, which is how a returned object finds its
  // queue.
  EXPECT_EQ(go->GetComponent<PoolableObjectInfo>()->Data, spark);
  EXPECT_NE(go->Find("Glow"), nullptr);
  EXPECT_EQ(go->GetComponent<ActivationProbe>()->Creations, 1);
}

TEST_F(ObjectPoolTest, ReturnedObjectsComeBackFirstInFirstOut) {
  Ref<SceneObject> first = Get(spark);
  Ref<SceneObject> second = Get(spark);
  ASSERT_NE(first.Get(), second.Get());
  pool->ReturnObject(first.Get());
  pool->ReturnObject(second.Get());
  EXPECT_FALSE(first->ActiveSelf());
  // Both wait in the queue for this data asset, in the order they were returned.
  EXPECT_EQ(controller->QueuedCount(spark), 2u);

  EXPECT_EQ(Get(spark), first.Get());
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_EQ(Get(spark), second.Get());
  // The queue is empty again, so this one has to be a new clone.
  SceneObject* third = Get(spark);
  EXPECT_NE(third, first.Get());
  EXPECT_NE(third, second.Get());
  // Reused instances are not created again.
  EXPECT_EQ(first->GetComponent<ActivationProbe>()->Creations, 1);
}

TEST_F(ObjectPoolTest, ReturningTwiceQueuesOnce) {
  Ref<SceneObject> go = Get(spark);
  pool->ReturnObject(go.Get());
  pool->ReturnObject(go.Get());
  EXPECT_EQ(controller->QueuedCount(spark), 1u);
  EXPECT_EQ(Get(spark), go.Get());
  // Had the object been queued twice, this request would hand it to a second user while the first
  // still holds it.
  EXPECT_NE(Get(spark), go.Get());
}

TEST_F(ObjectPoolTest, ReturnedObjectsKeepTheirWorldPoseThroughReturnAndNextGet) {
  auto& holder = ActiveScene().CreateObject("Holder");
  // The holder is moved and turned, so keeping the local pose instead of the world pose would show
  // up as a wrong position.
  holder.GetTransform().SetPosition({10, 0, 0});
  holder.GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject* go = Get(spark, &holder.GetTransform());
  ASSERT_EQ(go->Parent(), &holder);
  go->GetTransform().SetPosition({1, 2, 3});

  pool->ReturnObject(go);
  EXPECT_EQ(go->Parent(), nullptr);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_NEAR(glm::distance(go->GetTransform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);

  auto& other = ActiveScene().CreateObject("Other");
  other.GetTransform().SetPosition({-5, 1, 0});
  // Being the same object proves that it came from the queue; a new clone would say nothing about
  // a kept pose.
  ASSERT_EQ(Get(spark, &other.GetTransform()), go);
  EXPECT_EQ(go->Parent(), &other);
  EXPECT_NEAR(glm::distance(go->GetTransform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
  // The world position stays at (1, 2, 3), so under a parent at (-5, 1, 0) the local one becomes
  // (6, 1, 3).
  EXPECT_NEAR(glm::distance(go->GetTransform().LocalPosition(), Vec3(6, 1, 3)), 0.0f, 1e-4f);
}

TEST_F(ObjectPoolTest, PlacingOverloadsPlaceWhileInactiveAndActivateInPlace) {
  auto& holder = ActiveScene().CreateObject("Holder");
  holder.GetTransform().SetPosition({10, 0, 0});
  Engine::Transform* parent = &holder.GetTransform();

  // The first flag says whether the position is global. Here it is false, so x is 10 from the
  // holder plus 1, which makes 11.
  SceneObject* local = pool->GetObject(spark, Vec3(1, 0, 0), false, true, parent);
  EXPECT_NEAR(glm::distance(local->GetTransform().Position(), Vec3(11, 0, 0)), 0.0f, 1e-4f);
  // Created in place: the first activation already saw the final position.
  EXPECT_NEAR(glm::distance(local->GetComponent<ActivationProbe>()->ActivatedAt.back(), Vec3(11, 0, 0)), 0.0f, 1e-4f);

  // With the flag true, the same vector is a world position and the parent's offset does not
  // count.
  SceneObject* global = pool->GetObject(spark, Vec3(1, 0, 0), true, true, parent);
  EXPECT_NEAR(glm::distance(global->GetTransform().Position(), Vec3(1, 0, 0)), 0.0f, 1e-4f);

  holder.GetTransform().SetEulerAngles({0, 90, 0});
  // No turn of its own, taken as local, leaves the object facing the way its holder does, at 90
  // degrees.
  SceneObject* turnedLocal = pool->GetObject(spark, Vec3(0), false, Vec3(0, 0, 0), false, true, parent);
  EXPECT_LT(Engine::Math::Angle(turnedLocal->GetTransform().Rotation(), holder.GetTransform().Rotation()), 0.01f);
  // The global turn stays at 45 although the holder stands at 90. The flag before the parent is
  // false, so the object is handed over switched off.
  SceneObject* turnedGlobal = pool->GetObject(spark, Vec3(0), false, Vec3(0, 45, 0), true, false, parent);
  EXPECT_LT(Engine::Math::Angle(turnedGlobal->GetTransform().Rotation(), Engine::Math::EulerToQuat({0, 45, 0})), 0.01f);
  EXPECT_FALSE(turnedGlobal->ActiveSelf());

  // Returned and taken again: the activation happens at the new place, not the old one.
  pool->ReturnObject(local);
  pool->ReturnObject(global);
  pool->ReturnObject(turnedLocal);
  pool->ReturnObject(turnedGlobal);
  ASSERT_EQ(pool->GetObject(spark, Vec3(-3, 0, 0), true, true, nullptr), local);
  // Had the object been switched on before it was moved, the last entry would hold its old place.
  EXPECT_NEAR(glm::distance(local->GetComponent<ActivationProbe>()->ActivatedAt.back(), Vec3(-3, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(ObjectPoolTest, ForeignObjectsAreOnlyDeactivatedAndUnparented) {
  auto& holder = ActiveScene().CreateObject("Holder");
  SceneObject& stranger = holder.CreateChild("Stranger");
  pool->ReturnObject(&stranger);
  EXPECT_FALSE(stranger.ActiveSelf());
  EXPECT_EQ(stranger.Parent(), nullptr);
  // The stranger carries no mark of a data asset, so there is no queue it could join.
  EXPECT_EQ(controller->QueuedCount(spark), 0u);
  EXPECT_NE(Get(spark), &stranger);
}

TEST_F(ObjectPoolTest, EachDataAssetIsItsOwnPoolEvenForOneTemplate) {
  auto twin = std::make_shared<PoolableObjectData>();
  // Both assets share one prefab, so only the data asset itself can keep their queues apart.
  twin->SetPrefab(spark->Prefab());
  SceneObject* fromSpark = Get(spark);
  pool->ReturnObject(fromSpark);
  SceneObject* fromTwin = Get(twin);
  // The returned spark is waiting at this point, and the twin must still get a clone of its own.
  EXPECT_NE(fromTwin, fromSpark);
  EXPECT_EQ(fromTwin->GetComponent<PoolableObjectInfo>()->Data, twin);
  EXPECT_EQ(Get(spark), fromSpark);
}

TEST_F(ObjectPoolTest, InstancesDestroyedWhileQueuedArePassedOver) {
  Ref<SceneObject> first = Get(spark);
  Ref<SceneObject> second = Get(spark);
  pool->ReturnObject(first.Get());
  pool->ReturnObject(second.Get());
  SceneObject::Destroy(first);
  // The count drops as soon as the object is destroyed, before a frame has run to free it.
  EXPECT_EQ(controller->QueuedCount(spark), 1u);
  // The destroyed object was at the head of the queue; the request steps over it to the next one.
  EXPECT_EQ(Get(spark), second.Get());
  Frames(1);  // the destroyed one is freed
  SceneObject* fresh = Get(spark);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, second.Get());
  EXPECT_TRUE(fresh->ActiveInHierarchy());
}

TEST_F(ObjectPoolTest, BadRequestsAreRefusedWithAnError) {
  ExpectErrors();
  EXPECT_EQ(Get(nullptr), nullptr);
  EXPECT_EQ(Get(std::make_shared<PoolableObjectData>()), nullptr);  // no template
  pool->ReturnObject(nullptr);
  // An ordinary request that must succeed. It logs nothing, so it does not add to the errors
  // counted below.
  Ref<SceneObject> gone = Get(spark);
  SceneObject::Destroy(gone);
  // RawUnchecked passes on the pointer to the destroyed object, which is not freed yet because no
  // frame has run.
  pool->ReturnObject(gone.RawUnchecked());
  EXPECT_EQ(controller->QueuedCount(spark), 0u);
  // One error for each bad request: null data, data without a template, a null object and a
  // destroyed one.
  EXPECT_EQ(log.CountErrors(), 4u);
}

class ObjectReturnerTest : public ObjectPoolTest {
 protected:
  std::shared_ptr<PoolableObjectData> flash = MakeData("Flash", true);
};

TEST_F(ObjectReturnerTest, ObjectGoesBackOneSecondAfterEachActivation) {
  Ref<SceneObject> go = Get(flash);
  Frames(59);  // 59/60 s
  EXPECT_TRUE(go->ActiveSelf());
  // Brings the total to 61 frames, just past the full second.
  Frames(2);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(go->Parent(), nullptr);
  EXPECT_EQ(controller->QueuedCount(flash), 1u);

  // Taken again: the second second starts at this activation.
  Frames(30);
  ASSERT_EQ(Get(flash), go.Get());
  Frames(59);
  EXPECT_TRUE(go->ActiveSelf());
  Frames(2);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(Get(flash), go.Get());
}

TEST_F(ObjectReturnerTest, DeactivatingEarlyCancelsTheReturn) {
  Ref<SceneObject> go = Get(flash);
  Frames(30);
  // Switched off by hand, not returned. Two seconds later the queue is still empty, so the timer
  // stopped along with the object.
  go->SetActive(false);
  Frames(120);
  EXPECT_EQ(controller->QueuedCount(flash), 0u);
  // Activated again by hand: a full second from then.
  go->SetActive(true);
  Frames(59);
  EXPECT_TRUE(go->ActiveSelf());
  Frames(2);
  // The timer ran its full course this time, so the object did reach the queue.
  EXPECT_EQ(controller->QueuedCount(flash), 1u);
}

TEST_F(ObjectReturnerTest, InstallerAssetLoadsAndReturnerRunsOnGameTime) {
  // Set before the load below, which looks the installer's file up under this folder.
  runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
  auto installer = Engine::Assets::Load<ObjectPoolInstaller>("toolkit/ObjectPoolInstaller.json");
  ASSERT_NE(installer, nullptr);
  // A container apart from the fixture's, so the pool found in it can come only from the loaded
  // installer.
  Engine::Di::Container scene{nullptr, "Authored"};
  installer->InstallBindings(scene);
  auto authored = scene.Resolve<IObjectPool>("test");
  ASSERT_NE(dynamic_cast<ObjectPoolController*>(authored.get()), nullptr);

  Ref<SceneObject> go = authored->GetObject(flash, true, nullptr);
  // With time scaled to 0, the 120 frames add nothing to the object's second; counted in real
  // time, it would have gone back after 60.
  Engine::Time::SetTimeScale(0);
  Frames(120);
  EXPECT_TRUE(go->ActiveSelf());  // game time stood still
  Engine::Time::SetTimeScale(1);
  // Back at normal speed, the whole second is still to run, hence 61 frames.
  Frames(61);
  EXPECT_FALSE(go->ActiveSelf());
}

// The game scene binds the pool by listing the installer asset in its scene context.
class ScenePoolTest : public Engine::Testing::RuntimeTest {
 protected:
  ScenePoolTest() {
    RegisterGameAndEngineTypes();
    Engine::TypeRegistry::Global().Register<ActivationProbe>("ToolkitTest.ActivationProbe");
    (void)runtime->Service<Engine::Di::ProjectContext>();
    // Answers for the scene "Pooled" alone and gives nullopt for other names. The asset cache is
    // passed along because the scene text refers to an installer asset.
    runtime->SetSceneSource(
        [this](const std::string& name) -> std::optional<std::vector<std::unique_ptr<SceneObject>>> {
          if (name != "Pooled") return std::nullopt;
          return Engine::SceneLoader::LoadText(R"({"objects": [
        {"id": "ctx", "name": "Context", "components": [
          {"type": "Di.SceneContext", "_assetInstallers": ["toolkit/ObjectPoolInstaller.json"]}]},
        {"id": "fx", "name": "Effect", "components": [{"type": "ObjectReturnerAtPool", "_lifeTime": 0.5}]}]})",
                                               "scenes/Pooled.json", Engine::TypeRegistry::Global(),
                                               &runtime->Service<Engine::AssetCache>());
        });
  }
};

TEST_F(ScenePoolTest, SceneContextWithTheInstallerAssetGivesTheSceneOnePool) {
  ASSERT_TRUE(runtime->LoadSceneNow("Pooled"));
  // The scene context gives its scene a container of its own, found through the scene; null here
  // would mean the context set nothing up.
  Engine::Di::Container* container = Engine::Di::ProjectContext::SceneContainerOf(ActiveScene());
  ASSERT_NE(container, nullptr);
  auto pool = container->Resolve<IObjectPool>("ScenePoolTest");
  ASSERT_NE(dynamic_cast<ObjectPoolController*>(pool.get()), nullptr);

  // The scene's own returner was injected with that pool: its object goes out of play after
  // 0.5 s, and, not being one of the pool's, is not queued.
  Ref<SceneObject> effect = ActiveScene().Find("Effect");
  ASSERT_TRUE(effect);
  // 31 frames are about 0.52 s, just past the 0.5 s set in the scene text.
  Frames(31);
  EXPECT_FALSE(effect->ActiveSelf());
  auto data = MakeData("Flash", true);
  Ref<SceneObject> flash = pool->GetObject(data, true, nullptr);
  // The effect is switched off by now, yet a request must not hand it out.
  EXPECT_NE(flash.Get(), effect.Get());
  // Without a life time of its own, this returner waits the usual one second.
  Frames(61);
  EXPECT_FALSE(flash->ActiveSelf());
  // The same object comes out again, so the returner put it back into this very pool.
  EXPECT_EQ(pool->GetObject(data, true, nullptr), flash.Get());
}

}  // namespace
