/*
 * Checks that templates and live objects can be copied into a scene, and that assets are looked up
 * once per path. A template comes from Assets::Load as a shared Prefab whose root belongs to no
 * scene; Instantiate copies that tree, pointing references inside it at the copy and leaving those
 * outside it shared. Refusals come back as null with a logged error, so such tests call
 * ExpectErrors first. Recorder::Events is cleared by the fixture for each test, while
 * Recorder::Alive is not, so it is compared with a count taken beforehand.
 */
#include "engine/authoring/Prefab.h"
#include "engine/authoring/Resources.h"
#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "tests/engine/authoring/AuthoringFixture.h"

#include <algorithm>

namespace Engine::Testing {
namespace {

class PrefabTest : public AuthoringTest {
 protected:
  std::shared_ptr<Prefab> Tool() {
    auto prefab = Assets::Load<Prefab>("templates/tool.json");
    EXPECT_NE(prefab, nullptr);
    return prefab;
  }
};

TEST_F(PrefabTest, TemplatesStayDormantUntilInstantiated) {
  auto prefab = Tool();
  ASSERT_NE(prefab->Root(), nullptr);
  EXPECT_EQ(prefab->Root()->GetScene(), nullptr);
  EXPECT_FALSE(prefab->Root()->ActiveInHierarchy());
  // The template contains Recorders, and loading built them, but their hooks wait until a copy
  // joins a scene.
  EXPECT_TRUE(Recorder::Events.empty());
  EXPECT_EQ(Assets::Load<Prefab>("templates/tool.json"), prefab);  // loaded once
}

TEST_F(PrefabTest, InstantiateRemapsInternalReferencesAndSharesAssets) {
  auto prefab = Tool();
  SceneObject* a = Instantiate(*prefab, ActiveScene());
  SceneObject* b = Instantiate(*prefab, ActiveScene());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);

  const SceneObject& proto = *prefab->Root();
  auto* protoE = proto.GetComponent<Everything>();
  // Both copies get the same checks, so a reference in the second one that pointed into the first
  // would fail.
  for (SceneObject* clone : {a, b}) {
    ASSERT_EQ(clone->ChildCount(), 1u);
    SceneObject& tip = clone->GetChild(0);
    EXPECT_EQ(clone->Name(), "Tool");
    EXPECT_EQ(clone->Layer(), 5);
    EXPECT_EQ(tip.Tag(), "Blade");
    EXPECT_EQ(tip.GetTransform().LocalPosition(), Vec3(0, 0, 1));
    auto* e = clone->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    // Inside the template: the clone's own objects and components.
    EXPECT_EQ(e->_object.Get(), &tip);
    EXPECT_EQ(e->_transform.Get(), &clone->GetTransform());
    EXPECT_EQ(e->_marker.Get(), tip.GetComponent<Marker>());
    ASSERT_EQ(e->_markers.size(), 2u);
    EXPECT_EQ(e->_markers[0].Get(), tip.GetComponent<Marker>());
    EXPECT_EQ(e->_markers[1].Get(), clone->GetComponent<Marker>());
    EXPECT_EQ(tip.GetComponent<Marker>()->_label, "tip");
    // Outside it: shared.
    EXPECT_EQ(e->_item, protoE->_item);
    EXPECT_EQ(e->_template, protoE->_template);
    EXPECT_EQ(e->_spawn.Get(), protoE->_spawn.Get());
  }
  // The prototype is untouched and the component order is the file order.
  EXPECT_EQ(protoE->_object.Get(), &proto.GetChild(0));
  EXPECT_NE(dynamic_cast<Recorder*>(&a->GetComponentAt(0)), nullptr);
  EXPECT_NE(dynamic_cast<Marker*>(&a->GetComponentAt(2)), nullptr);
}

TEST_F(PrefabTest, LifecycleAndInjectionRunInsideTheCall) {
  auto prefab = Tool();
  // The injected entry goes into the same list as the Recorder hooks, so positions in it show
  // which ran first.
  runtime->OnBeforeCreate.Add([](Component& c) {
    if (dynamic_cast<Recorder*>(&c) != nullptr) Recorder::Events.push_back("inject " + c.Owner().Name());
  });
  SceneObject* clone = Instantiate(*prefab, ActiveScene());
  ASSERT_NE(clone, nullptr);
  const auto& ev = Recorder::Events;
  auto at = [&](const std::string& s) { return std::find(ev.begin(), ev.end(), s) - ev.begin(); };
  // Six is three entries (inject, create, activate) for each of the Recorders on Tool and Tip. No
  // frame has run since the call, so they were made inside Instantiate.
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_LT(at("inject Tool"), at("create Tool"));
  EXPECT_LT(at("inject Tip"), at("create Tip"));
  EXPECT_LT(at("create Tool"), at("activate Tool"));
  EXPECT_NE(at("activate Tip"), static_cast<std::ptrdiff_t>(ev.size()));
  EXPECT_TRUE(clone->ActiveInHierarchy());
}

TEST_F(PrefabTest, PositionAndRotationAreWorldValuesUnderAParent) {
  auto prefab = Tool();
  SceneObject& parent = ActiveScene().CreateObject("Tray");
  parent.GetTransform().SetPosition(Vec3(10, 0, 0));
  parent.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  // The options are world values. Read as local ones, the position would be turned by the parent's
  // 90 degrees and shifted by its 10 in x; to face 45 degrees in the world the clone needs a local
  // turn of -45.
  SceneObject* clone =
      Instantiate(*prefab, &parent, {.Position = Vec3(1, 2, 3), .Rotation = Math::EulerToQuat(Vec3(0, 45, 0))});
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Parent(), &parent);
  Vec3 p = clone->GetTransform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_NEAR(Math::Angle(clone->GetTransform().Rotation(), Math::EulerToQuat(Vec3(0, 45, 0))), 0, 1e-2f);

  // Without options the template's local pose is kept under the parent.
  SceneObject* plain = Instantiate(*prefab, &parent);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetTransform().LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(PrefabTest, CloningALiveObjectCopiesCurrentValues) {
  SceneObject& outside = ActiveScene().CreateObject("Outside");
  SceneObject& root = ActiveScene().CreateObject("Live");
  SceneObject& child = root.CreateChild("Child");
  auto& marker = child.AddComponent<Marker>();
  marker._label = "changed at run time";
  auto& e = root.AddComponent<Everything>();
  e._count = 42;
  // One reference inside the copied tree and one outside it, to cover both the remapped and the
  // shared case.
  e._marker = &marker;
  e._object = &outside;
  e._directions = {Direction::Right};
  marker.SetEnabled(false);
  child.SetActive(false);

  SceneObject* clone = Instantiate(root, &outside);
  ASSERT_NE(clone, nullptr);
  auto* ce = clone->GetComponent<Everything>();
  EXPECT_EQ(ce->_count, 42);
  EXPECT_EQ(ce->_directions, std::vector<Direction>{Direction::Right});
  EXPECT_EQ(ce->_object.Get(), &outside);  // outside the cloned tree: shared
  SceneObject& cloneChild = clone->GetChild(0);
  EXPECT_FALSE(cloneChild.ActiveSelf());
  auto* cm = cloneChild.GetComponent<Marker>();
  ASSERT_NE(cm, nullptr);
  EXPECT_EQ(ce->_marker.Get(), cm);
  EXPECT_EQ(cm->_label, "changed at run time");
  EXPECT_FALSE(cm->Enabled());
}

// Has no entry in the type registry, which is where cloning finds out which fields to copy.
class Unregistered : public Component {};

TEST_F(PrefabTest, UnregisteredComponentsCannotBeClonedAndNothingIsMade) {
  ExpectErrors();
  SceneObject& root = ActiveScene().CreateObject("Odd");
  root.AddComponent<Recorder>();
  root.CreateChild("Inner").AddComponent<Unregistered>();
  const std::size_t roots = ActiveScene().RootCount();
  // Both counts include the original tree. The refused component sits on the child below a
  // Recorder that can be cloned, so a copy of that Recorder left behind would show up here.
  const int alive = Recorder::Alive;
  EXPECT_EQ(Instantiate(root), nullptr);
  EXPECT_TRUE(log.ContainsError("cannot be cloned"));
  EXPECT_EQ(ActiveScene().RootCount(), roots);
  EXPECT_EQ(Recorder::Alive, alive);
}

TEST_F(PrefabTest, DestroyedOriginalsAreRefused) {
  ExpectErrors();
  SceneObject& root = ActiveScene().CreateObject("Gone");
  SceneObject::Destroy(&root);
  // No frame has run since Destroy, so the object is still in memory and the reference may be
  // passed.
  EXPECT_EQ(Instantiate(root), nullptr);
  EXPECT_TRUE(log.ContainsError("is destroyed"));
}

TEST_F(PrefabTest, AssetCacheHandsOutOneTypeCheckedObjectPerPath) {
  ExpectErrors();
  auto blade = Assets::Load<ItemData>("items/blade.item.json");
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->AssetPath(), "items/blade.item.json");
  EXPECT_EQ(Assets::Load<ItemData>("items/blade.item.json"), blade);
  // A cached object asked for as another type gives null and an error rather than a cast to the
  // wrong type.
  EXPECT_EQ(Assets::Load<Mesh>("items/blade.item.json"), nullptr);
  EXPECT_TRUE(log.ContainsError("items/blade.item.json: is not of type Mesh"));
  EXPECT_EQ(Assets::Load<ItemData>("items/nothing.json"), nullptr);
  EXPECT_TRUE(log.ContainsError("items/nothing.json: file not found"));

  auto mesh = Assets::Load<Mesh>("meshes/tri.mesh.json");  // "type" may be left out
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Vertices.size(), 3u);
  EXPECT_EQ(mesh->Uvs.size(), 3u);
  EXPECT_EQ(mesh->Triangles, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(PrefabTest, ResourcesLoadByNameAndRefuseNamesLeavingTheFolder) {
  ExpectErrors();
  auto theme = Resources::Load<ItemData>("ui/theme");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->_title, "Theme");
  EXPECT_EQ(Resources::Load<ItemData>("ui/theme"), theme);
  // Taken once the theme is loaded, so a refused name that still added an entry would raise it.
  const std::size_t cached = Cache().Count();
  // In the last name the first step up cancels ui and the second leaves the folder.
  for (const char* bad : {"../items/blade.item", "/etc/passwd", "ui\\theme", "", "ui/../../x"}) {
    SCOPED_TRACE(bad);
    log.Clear();
    EXPECT_EQ(Resources::Load<ItemData>(bad), nullptr);
    EXPECT_EQ(log.CountErrors(), 1u);
  }
  EXPECT_EQ(Cache().Count(), cached);
}

}  // namespace
}  // namespace Engine::Testing
