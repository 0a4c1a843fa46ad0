/*
 * Checks that a Ref notices the death of its target and that destroying things at awkward moments
 * does no harm. Destruction has two stages: Destroy kills the target for every Ref at once, while
 * the memory is freed when the frame ends, which the tests bring about with Frames. Many tests
 * therefore ask the same question before and after a frame. Callbacks are covered as well, since
 * they may hold on to components that die.
 */
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "tests/common/TestRuntime.h"

#include <new>

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {

// Lets a test run its own code in the middle of a component's teardown. A function left unset is
// skipped.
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
  // One Destroy call ends the object, its component and its transform together, before any frame
  // has run.
  for (bool destroyed : {ref.IsDestroyed(), probe.IsDestroyed(), transform.IsDestroyed()}) EXPECT_TRUE(destroyed);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(probe.Get(), nullptr);
  EXPECT_EQ(transform.Get(), nullptr);
  // A Ref whose target died still remembers that it had one. Only Reset makes it empty again.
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
  // The parent's own teardown destroys the child once more, so repeated calls arrive from both
  // directions.
  p.OnDestroyed = [&](Probe&) { SceneObject::Destroy(&child); };
  // Taken before the destruction, because the plain reference c must not be used once the frame
  // has freed the probe.
  Ref<Probe> cref(c);
  SceneObject::Destroy(&parent);
  SceneObject::Destroy(&parent);
  SceneObject::Destroy(static_cast<SceneObject*>(nullptr));
  // However many Destroy calls overlap, the child's hook runs exactly once.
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
  // The parent goes while a dead child is still in its list, and the end of the frame has to cope
  // with both.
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
  // Handlers run in the order they were added: the first destroys B, so the second finds null and
  // never adds the 7.
  event.Raise(1);
  EXPECT_EQ(reachedB, 0);
  Frames(1);
  // B's memory is gone by now, so both handlers work with dead Refs.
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
  // Lookups miss the component immediately, but the count is checked only after the frame has
  // removed it.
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
  // A cast to a type the target does not have gives an empty Ref, not a destroyed one.
  EXPECT_TRUE(asBase.As<Other>().IsEmpty());
}

namespace {
// Something a Ref can point at, placed by hand so that a new one can take a dead one's address.
struct Slot {
  LifeBlock* Life = new LifeBlock();
  ~Slot() {
    // The flag is written before the release, since the block may not outlive the release. Refs
    // that still hold the block then see a dead target.
    Life->Alive = false;
    Life->Release();
  }
  Slot() = default;
  // A copy would share the block, and both destructors would release it.
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  [[nodiscard]] LifeBlock* GetLifeBlock() const { return Life; }
};
}  // namespace

TEST_F(RefTest, ADeadRefNeverEqualsARefToANewTargetAtTheSameAddress) {
  // Storage owned by the test forces both slots to the same address instead of hoping that the
  // allocator reuses it.
  alignas(Slot) unsigned char storage[sizeof(Slot)];
  auto* first = new (storage) Slot();
  Ref<Slot> dead(first);
  Ref<Slot> deadCopy = dead;  // NOLINT(performance-unnecessary-copy-initialization): a second Ref is the point
  // Objects placed by hand are not deleted, so their destructors have to be called explicitly.
  first->~Slot();
  auto* second = new (storage) Slot();
  Ref<Slot> live(second);
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  // Comparing addresses alone would call these two equal.
  EXPECT_FALSE(dead == live);
  EXPECT_TRUE(dead == deadCopy) << "two Refs to the same dead target stay equal";
  EXPECT_TRUE(Ref<Slot>() == Ref<Slot>());
  EXPECT_FALSE(dead == Ref<Slot>());
  second->~Slot();

  // A transform shares its object's life, yet is another target.
  auto& o = ActiveScene().CreateObject("A");
  Ref<Transform> transform(o.GetTransform());
  Ref<Transform> sameTransform(o.GetTransform());
  EXPECT_TRUE(transform == sameTransform);
  EXPECT_FALSE(transform == Ref<SceneObject>(o));
}

TEST_F(RefTest, AComponentThatNeverUnsubscribesIsNotCalledAfterItIsDestroyed) {
  struct Subscriber : Component {
    // The count lives in the test, so it can be read after the component is freed.
    int* Hits = nullptr;
    void Handle(int) { ++*Hits; }
  };
  static Callback<int> longLived;  // outlives every subscriber, as class-level events do
  // A static keeps its subscribers if the test runs again in the same process, hence the reset.
  longLived.Reset();
  int hits = 0;
  auto& o = ActiveScene().CreateObject("A");
  auto& subscriber = o.AddComponent<Subscriber>();
  subscriber.Hits = &hits;
  // Subscribing with the component itself, not a lambda, lets the callback tell when the
  // subscriber is dead.
  longLived.Add(&subscriber, &Subscriber::Handle);
  longLived.Raise(0);
  SceneObject::Destroy(&o);
  longLived.Raise(0);  // destroyed, memory not yet freed
  Frames(1);           // memory freed
  longLived.Raise(0);
  EXPECT_EQ(hits, 1);
  // The dead subscriber is skipped, not removed: only the first of three raises hits it, yet it is
  // still counted.
  EXPECT_EQ(longLived.Count(), 1u);
}

TEST_F(RefTest, DereferencingADeadRefIsAProgrammerError) {
  ExpectAssertions();
  auto& o = ActiveScene().CreateObject("A");
  Ref<Probe> probe(o.AddComponent<Probe>());
  EXPECT_EQ(probe->Value, 7);
  EXPECT_TRUE(assertions.Failures.empty());
  SceneObject::Destroy(&o);
  // Called by name so that the null result can be inspected without being dereferenced.
  EXPECT_EQ(probe.operator->(), nullptr);
  EXPECT_EQ(Ref<Probe>().operator->(), nullptr);
  // One failure for the destroyed Ref and one for the empty Ref; the read while the probe was
  // alive added none.
  ASSERT_EQ(assertions.Failures.size(), 2u);
  EXPECT_TRUE(assertions.Contains("a destroyed Ref"));
  EXPECT_TRUE(assertions.Contains("an empty Ref"));
}
