#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "tests/common/TestRuntime.h"

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {

struct Probe : Component {
  std::function<void(Probe&)> OnDeactivated;
  std::function<void(Probe&)> OnDestroyed;
  int Value = 7;

 protected:
  void OnDeactivate() override {
    if (OnDeactivated) OnDeactivated(*this);
  }
  void OnDestroy() override {
    if (OnDestroyed) OnDestroyed(*this);
  }
};

}  // namespace

using RefTest = RuntimeTest;

TEST_F(RefTest, EmptyAndDestroyedAreDifferentQuestions) {
  Ref<SceneObject> never;
  EXPECT_TRUE(never.IsEmpty());
  EXPECT_FALSE(never.IsDestroyed());
  EXPECT_FALSE(never);

  auto& o = ActiveScene().CreateObject("A");
  Ref<SceneObject> ref(o);
  Ref<Probe> probe(o.AddComponent<Probe>());
  Ref<Transform> transform(o.GetTransform());
  ASSERT_TRUE(ref && probe && transform);
  SceneObject::Destroy(&o);
  for (bool destroyed : {ref.IsDestroyed(), probe.IsDestroyed(), transform.IsDestroyed()}) EXPECT_TRUE(destroyed);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(probe.Get(), nullptr);
  EXPECT_EQ(transform.Get(), nullptr);
  EXPECT_FALSE(ref.IsEmpty());
  Frames(1);  // memory is gone now; the handles stay safe to ask
  EXPECT_EQ(probe.Get(), nullptr);
  EXPECT_TRUE(probe.IsDestroyed());
  probe.Reset();
  EXPECT_TRUE(probe.IsEmpty());
}

TEST_F(RefTest, DestroyFromInsideHooksAndTwiceIsSafe) {
  auto& parent = ActiveScene().CreateObject("P");
  auto& child = parent.CreateChild("C");
  auto& p = parent.AddComponent<Probe>();
  auto& c = child.AddComponent<Probe>();
  int childDestroyHooks = 0;
  // The child's teardown destroys the parent again, and itself.
  c.OnDeactivated = [&](Probe& self) {
    SceneObject::Destroy(&parent);
    SceneObject::Destroy(&self.Owner());
  };
  c.OnDestroyed = [&](Probe&) { ++childDestroyHooks; };
  p.OnDestroyed = [&](Probe&) { SceneObject::Destroy(&child); };
  Ref<Probe> cref(c);
  SceneObject::Destroy(&parent);
  SceneObject::Destroy(&parent);
  SceneObject::Destroy(static_cast<SceneObject*>(nullptr));
  EXPECT_EQ(childDestroyHooks, 1);
  Frames(2);
  EXPECT_FALSE(cref);
  EXPECT_EQ(ActiveScene().RootCount(), 0u);
}

TEST_F(RefTest, DestroyChildThenParentInOneFrame) {
  auto& parent = ActiveScene().CreateObject("P");
  auto& child = parent.CreateChild("C");
  Ref<SceneObject> c(child);
  SceneObject::Destroy(&child);
  EXPECT_EQ(parent.ChildCount(), 1u) << "a destroyed child stays listed until the end of the frame";
  EXPECT_EQ(parent.Find("C"), nullptr) << "but lookups skip it";
  SceneObject::Destroy(&parent);
  Frames(1);
  EXPECT_EQ(ActiveScene().RootCount(), 0u);
  EXPECT_FALSE(c);
}

TEST_F(RefTest, DestroyFromInsideACallbackRaise) {
  Callback<int> event;
  auto& a = ActiveScene().CreateObject("A");
  auto& b = ActiveScene().CreateObject("B");
  Ref<Probe> pa(a.AddComponent<Probe>());
  Ref<Probe> pb(b.AddComponent<Probe>());
  int reachedB = 0;
  Ref<SceneObject> bref(b);
  event.Add([&](int) { SceneObject::Destroy(bref); });  // a Ref: raising again after B is freed is safe
  event.Add([&](int) {
    // The handler holds a Ref, as it must: B is gone for it.
    if (Probe* p = pb.Get()) reachedB += p->Value;
  });
  event.Raise(1);
  EXPECT_EQ(reachedB, 0);
  Frames(1);
  event.Raise(2);
  EXPECT_TRUE(pa);
}

TEST_F(RefTest, DestroyedComponentAloneLeavesItsObject) {
  auto& o = ActiveScene().CreateObject("A");
  Ref<Probe> p(o.AddComponent<Probe>());
  SceneObject::DestroyComponent(p.Get());
  SceneObject::DestroyComponent(p.Get());  // null by now: a no-op
  EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
  Frames(1);
  EXPECT_EQ(o.ComponentCount(), 0u);
  EXPECT_FALSE(o.IsDestroyed());
}

TEST_F(RefTest, RefsCompareByIdentityAndCastDown) {
  auto& o = ActiveScene().CreateObject("A");
  auto& probe = o.AddComponent<Probe>();
  Ref<Component> asBase(probe);
  Ref<Probe> back = asBase.As<Probe>();
  EXPECT_TRUE(back == asBase);
  EXPECT_EQ(back.Get(), &probe);
  struct Other : Component {};
  EXPECT_TRUE(asBase.As<Other>().IsEmpty());
}
