/*
 * Checks the order of component hooks by recording each one as text in a shared list and comparing
 * that list with the expected calls. A test builds objects, throws away the calls made so far
 * where they don't matter, performs one action and reads what was added. A recorder can also run a
 * callback from inside a hook, which is how tests edit the hierarchy in the middle of a lifecycle
 * step. The list outlives each runtime, so it has to be emptied between situations.
 */
#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "tests/common/TestRuntime.h"

#include <functional>
#include <string>
#include <vector>

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {

// At namespace scope so that lambdas without captures can append to it too, and so that hooks run
// while a runtime is torn down still have somewhere to record.
std::vector<std::string> g_calls;

// Records every hook as "<object>.<tag>:<Hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "R") : _tag(std::move(tag)) {}
  // Runs after the hook has been recorded, so any hooks it sets off appear later in the list than
  // the one that caused them.
  std::function<void(Recorder&, const char*)> OnHook;

 protected:
  void OnCreate() override { Note("Create"); }
  void OnActivate() override { Note("Activate"); }
  void OnStart() override { Note("Start"); }
  void OnUpdate() override { Note("Update"); }
  void OnPhysicsStep() override { Note("Physics"); }
  void OnLateUpdate() override { Note("Late"); }
  void OnDeactivate() override { Note("Deactivate"); }
  void OnDestroy() override { Note("Destroy"); }

 private:
  void Note(const char* hook) {
    // Component "1" on object "A" gives "A.1:Create". The tag is what tells two recorders on the
    // same object apart.
    g_calls.push_back(Owner().Name() + "." + _tag + ":" + hook);
    if (OnHook) OnHook(*this, hook);
  }
  std::string _tag;
};

// A component that overrides nothing per frame.
class Quiet : public Component {};

class LifecycleTest : public RuntimeTest {
 protected:
  // Hooks from an earlier test's teardown may still be in the list, so each test starts by
  // emptying it.
  LifecycleTest() { g_calls.clear(); }
  // Empties the list as it hands it out, so two calls in a row split the record into before and
  // after.
  std::vector<std::string> Take() {
    auto out = g_calls;
    g_calls.clear();
    return out;
  }
};

using Calls = std::vector<std::string>;

struct LifecycleCase {
  const char* Name;
  // Builds a situation; returns nothing; the calls recorded after `Setup` are compared.
  std::function<void(Scene&)> Setup;
  // Receives the runtime as well, because the cases about frames have to step it themselves.
  std::function<void(Scene&, Runtime&)> Act;
  Calls Expected;
};

}  // namespace

// The one table of lifecycle order: what each structural action makes the hooks do.
TEST_F(LifecycleTest, OrderTable) {
  const std::vector<LifecycleCase> cases = {
      {"create on an active root runs create then activate per component",
       [](Scene&) {},
       [](Scene& s, Runtime&) {
         auto& o = s.CreateObject("A");
         o.AddComponent<Recorder>("1");
         o.AddComponent<Recorder>("2");
       },
       {"A.1:Create", "A.1:Activate", "A.2:Create", "A.2:Activate"}},
      {"attaching a built tree runs pre-order, component by component",
       [](Scene&) {},
       [](Scene& s, Runtime&) {
         auto root = SceneObject::CreateDetached("P");
         root->AddComponent<Recorder>("1");
         auto& c1 = root->CreateChild("C1");
         c1.AddComponent<Recorder>("1");
         c1.CreateChild("G").AddComponent<Recorder>("1");
         root->CreateChild("C2").AddComponent<Recorder>("1");
         // Added last, yet its hooks are expected before those of the children: order follows the
         // tree, not the time of adding. All components of P come first, then C1 with its own
         // child G, and only then C2.
         root->AddComponent<Recorder>("2");
         EXPECT_TRUE(g_calls.empty()) << "detached objects are dormant";
         s.AddRoot(std::move(root));
       },
       {"P.1:Create", "P.1:Activate", "P.2:Create", "P.2:Activate", "C1.1:Create", "C1.1:Activate", "G.1:Create",
        "G.1:Activate", "C2.1:Create", "C2.1:Activate"}},
      {"start before the first update; physics steps (once started) come before update; late last",
       [](Scene& s) { s.CreateObject("A").AddComponent<Recorder>("1"); },
       [](Scene&, Runtime& r) {
         // The component has not started when physics would run in the first frame, so no Physics
         // is expected there. The second frame of the same length has one, ahead of its Update.
         r.Step(0.02);
         r.Step(0.02);
       },
       {"A.1:Start", "A.1:Update", "A.1:Late", "A.1:Physics", "A.1:Update", "A.1:Late"}},
      {"a disabled component is created but not activated",
       [](Scene&) {},
       [](Scene& s, Runtime&) {
         auto o = SceneObject::CreateDetached("A");
         // Disabled while still detached. On an active object the activation would already have
         // run inside AddComponent.
         o->AddComponent<Recorder>("1").SetEnabled(false);
         s.AddRoot(std::move(o));
       },
       {"A.1:Create"}},
      {"an inactive object's creation waits for its first activation",
       [](Scene& s) {
         auto& o = s.CreateObject("A");
         // Must come before AddComponent: on an active object the creation would run during Setup
         // and be discarded with the other setup calls.
         o.SetActive(false);
         o.AddComponent<Recorder>("1");
       },
       [](Scene& s, Runtime&) { s.Find("A")->SetActive(true); },
       {"A.1:Create", "A.1:Activate"}},
      {"deactivating a parent deactivates its subtree pre-order",
       [](Scene& s) {
         auto& p = s.CreateObject("P");
         p.AddComponent<Recorder>("1");
         p.CreateChild("C").AddComponent<Recorder>("1");
       },
       [](Scene& s, Runtime&) { s.Find("P")->SetActive(false); },
       {"P.1:Deactivate", "C.1:Deactivate"}},
      {"destroy: deactivation of the whole subtree, then destruction",
       [](Scene& s) {
         auto& p = s.CreateObject("P");
         p.AddComponent<Recorder>("1");
         p.CreateChild("C").AddComponent<Recorder>("1");
       },
       [](Scene& s, Runtime&) { SceneObject::Destroy(s.Find("P")); },
       {"P.1:Deactivate", "C.1:Deactivate", "P.1:Destroy", "C.1:Destroy"}},
      {"destroying a never-activated object runs no hooks",
       [](Scene& s) {
         auto& o = s.CreateObject("A");
         // Keeps Create from ever running, and a component that was never created gets no Destroy
         // either.
         o.SetActive(false);
         o.AddComponent<Recorder>("1");
       },
       [](Scene& s, Runtime&) { SceneObject::Destroy(s.Find("A")); },
       {}},
      {"re-enabling activates again but never starts twice",
       [](Scene& s) { s.CreateObject("A").AddComponent<Recorder>("1"); },
       [](Scene& s, Runtime& r) {
         // A step this short brings no physics step due in either frame, which keeps Physics out
         // of the expected calls.
         r.Step(0.001);
         auto* rec = s.Find("A")->GetComponent<Recorder>();
         rec->SetEnabled(false);
         rec->SetEnabled(true);
         r.Step(0.001);
       },
       {"A.1:Start", "A.1:Update", "A.1:Late", "A.1:Deactivate", "A.1:Activate", "A.1:Update", "A.1:Late"}},
      {"moving under an inactive parent deactivates; back under an active one activates",
       [](Scene& s) {
         s.CreateObject("Off").SetActive(false);
         s.CreateObject("A").AddComponent<Recorder>("1");
       },
       [](Scene& s, Runtime&) {
         // After this move the object is reached as "Off/A", so the second lookup needs the longer
         // path. Setting a null parent makes it a root again.
         s.Find("A")->SetParent(s.Find("Off"));
         s.Find("Off/A")->SetParent(nullptr);
       },
       {"A.1:Deactivate", "A.1:Activate"}},
      {"a component added during update starts on the next frame",
       [](Scene& s) {
         auto& rec = s.CreateObject("A").AddComponent<Recorder>("1");
         rec.OnHook = [](Recorder& self, const char* hook) {
           // The count guard lets only the first Update add a component. The new one is created
           // and activated on the spot, between A.1's Update and Late, but gets no Start, Update
           // or Late until the next frame.
           if (std::string(hook) == "Update" && self.Owner().ComponentCount() == 1)
             self.Owner().AddComponent<Recorder>("2");
         };
       },
       [](Scene&, Runtime& r) {
         r.Step(0.001);
         r.Step(0.001);
       },
       {"A.1:Start", "A.1:Update", "A.2:Create", "A.2:Activate", "A.1:Late", "A.2:Start", "A.1:Update", "A.2:Update",
        "A.1:Late", "A.2:Late"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A runtime of its own for each case, so objects, started components and elapsed time don't
    // carry over to the next.
    auto fresh = std::make_unique<Runtime>();
    c.Setup(fresh->ActiveScene());
    // Drops the calls made by Setup, so that only those caused by Act are compared.
    Take();
    c.Act(fresh->ActiveScene(), *fresh);
    EXPECT_EQ(Take(), c.Expected);
    // The runtime goes before the list is cleared, so hooks run by its teardown can't leak into
    // the next case.
    fresh.reset();
    g_calls.clear();
  }
}

TEST_F(LifecycleTest, EveryCreateOfABuiltSceneRunsBeforeAnyStart) {
  runtime->SetSceneSource([](const std::string& name) -> std::optional<std::vector<std::unique_ptr<SceneObject>>> {
    if (name != "Two") return std::nullopt;
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const char* n : {"X", "Y"}) {
      // Detached objects are dormant, so no hook runs while the source is still building its
      // roots.
      auto o = SceneObject::CreateDetached(n);
      o->AddComponent<Recorder>("1");
      roots.push_back(std::move(o));
    }
    return roots;
  });
  ASSERT_TRUE(runtime->LoadSceneNow("Two"));
  Frames(1);
  auto calls = Take();
  // Takes the first six calls, so at least six must have been recorded. They cover two creations,
  // two activations and two starts; the updates that follow are left out of the comparison.
  Calls firstFive(calls.begin(), calls.begin() + 6);
  EXPECT_EQ(firstFive, (Calls{"X.1:Create", "X.1:Activate", "Y.1:Create", "Y.1:Activate", "X.1:Start", "Y.1:Start"}));
}

TEST_F(LifecycleTest, HooksThatChangeTheHierarchyAreNotUndone) {
  // A's activation deactivates its child B before B's turn comes: B must stay inactive.
  auto root = SceneObject::CreateDetached("A");
  auto& rec = root->AddComponent<Recorder>("1");
  root->CreateChild("B").AddComponent<Recorder>("1");
  rec.OnHook = [](Recorder& self, const char* hook) {
    // B has a recorder of its own, yet nothing of it is expected in the list: switched off before
    // its turn, it is not even created.
    if (std::string(hook) == "Activate") self.Owner().Find("B")->SetActive(false);
  };
  ActiveScene().AddRoot(std::move(root));
  EXPECT_EQ(Take(), (Calls{"A.1:Create", "A.1:Activate"}));
  EXPECT_FALSE(ActiveScene().Find("A/B")->ActiveInHierarchy());
}

TEST_F(LifecycleTest, ChildrenAreActiveInHierarchyDuringTheParentsCreate) {
  bool childSeen = false;
  auto root = SceneObject::CreateDetached("A");
  auto& rec = root->AddComponent<Recorder>("1");
  root->CreateChild("B").AddComponent<Quiet>();
  rec.OnHook = [&](Recorder& self, const char* hook) {
    // Asked during Create, before the parent's own Activate, so the whole subtree must already
    // count as active when the first hook runs.
    if (std::string(hook) == "Create") childSeen = self.GetComponentInChildren<Quiet>() != nullptr;
  };
  ActiveScene().AddRoot(std::move(root));
  EXPECT_TRUE(childSeen);
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksLeaveThePhaseLists) {
  auto& o = ActiveScene().CreateObject("A");
  for (int i = 0; i < 5; ++i) o.AddComponent<Quiet>();
  o.AddComponent<Recorder>("1");
  Frames(3);
  auto calls = Take();
  // An exact count, because dropping the five quiet components from the lists must neither skip
  // nor repeat the recorder next to them. Three frames give three updates.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.1:Update"), 3);
}

namespace {
struct Needed : Component {};
// The types in the tuple are added ahead of this component when the object lacks them.
struct Needy : Component {
  using Requires = std::tuple<Needed>;
};
}  // namespace

TEST_F(LifecycleTest, RequiredComponentsAreAddedFirst) {
  auto& o = ActiveScene().CreateObject("A");
  o.AddComponent<Needy>();
  ASSERT_EQ(o.ComponentCount(), 2u);
  EXPECT_NE(dynamic_cast<Needed*>(&o.GetComponentAt(0)), nullptr);
  // The first call added two components, the required one and Needy. The second adds only another
  // Needy, which gives three.
  o.AddComponent<Needy>();
  EXPECT_EQ(o.ComponentCount(), 3u) << "an existing required component is reused";
}

TEST_F(LifecycleTest, ObjectsOfALoadedSceneSeeEachOtherDuringCreation) {
  runtime->SetSceneSource([](const std::string&) -> std::optional<std::vector<std::unique_ptr<SceneObject>>> {
    std::vector<std::unique_ptr<SceneObject>> roots;
    auto first = SceneObject::CreateDetached("First");
    auto& rec = first->AddComponent<Recorder>("1");
    // First is created before Second gets its turn, so it can find Second only if all roots are
    // placed in the scene before any hook runs.
    rec.OnHook = [](Recorder&, const char* hook) {
      if (std::string(hook) == "Create")
        g_calls.push_back(SceneManager::FindFirst<Quiet>() ? "sees Second" : "misses Second");
    };
    roots.push_back(std::move(first));
    auto second = SceneObject::CreateDetached("Second");
    second->AddComponent<Quiet>();
    roots.push_back(std::move(second));
    return roots;
  });
  ASSERT_TRUE(runtime->LoadSceneNow("Any"));
  // The search result stands between Create and Activate because the callback runs inside the
  // Create hook.
  EXPECT_EQ(Take(), (Calls{"First.1:Create", "sees Second", "First.1:Activate"}));
}

TEST_F(LifecycleTest, AnObjectMovedOutOfEverySceneLeavesTheFrameListsOfItsRuntime) {
  auto& o = ActiveScene().CreateObject("O");
  Recorder& recorder = o.AddComponent<Recorder>();
  Runtime* seenOnDeactivate = nullptr;
  recorder.OnHook = [&](Recorder& r, const char* hook) {
    if (std::string(hook) == "Deactivate") seenOnDeactivate = r.FindRuntime();
  };
  // Runs a frame so that the component has started and been through the per-frame phases before it
  // is moved away.
  Frames(1);
  {
    // Owned by this block, so the object moved under it is freed at the closing brace. References
    // to the object and its recorder are dead from there on, and only the call list is read
    // afterwards.
    auto holder = SceneObject::CreateDetached("Holder");
    o.SetParent(holder.get());  // deactivates with no scene left to ask
    EXPECT_EQ(seenOnDeactivate, runtime.get()) << "the hook still reaches the runtime it leaves";
    EXPECT_EQ(recorder.FindRuntime(), nullptr);
  }  // the object goes with its holder
  // Removes the calls from the earlier frame and from the teardown, so that anything found later
  // must come from the two new frames.
  g_calls.clear();
  Frames(2);  // the update, physics and late lists must not hold it any more
  EXPECT_TRUE(g_calls.empty());
}
