// SceneLookup gives what a fresh FindAll / FindFirst gives after every kind of hierarchy edit,
// while walking the scenes again only when the hierarchy changed.
#include "engine/core/SceneLookup.h"

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "tests/common/TestRuntime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {

// The Id tells probes apart, so results can be compared by content and order.
struct LookupProbe : Component {
  int Id = 0;
};
// Gives object D a component that the lookups must pass over while still reaching the probe on its
// child.
struct Other : Component {};

class SceneLookupTest : public RuntimeTest {
 protected:
  SceneLookupTest() {
    // Any scene name loads as one root of that name holding probe 100, which makes loading
    // possible without scene files.
    runtime->SetSceneSource([](const std::string& name) -> std::optional<std::vector<std::unique_ptr<SceneObject>>> {
      std::vector<std::unique_ptr<SceneObject>> roots;
      auto root = SceneObject::CreateDetached(name);
      root->AddComponent<LookupProbe>().Id = 100;
      roots.push_back(std::move(root));
      return roots;
    });
    // A: [LookupProbe 1] with children B [LookupProbe 2] and C [LookupProbe 3, LookupProbe 4]; D [Other] with child E
    // [LookupProbe 5].
    SceneObject& a = ActiveScene().CreateObject("A");
    Add(a, 1);
    Add(a.CreateChild("B"), 2);
    SceneObject& c = a.CreateChild("C");
    // Two probes on one object: a lookup has to report both, not just the first on each object.
    Add(c, 3);
    Add(c, 4);
    SceneObject& d = ActiveScene().CreateObject("D");
    d.AddComponent<Other>();
    Add(d.CreateChild("E"), 5);
  }

  static void Add(SceneObject& o, int id) { o.AddComponent<LookupProbe>().Id = id; }
  // The active scene is searched first and wins if both scenes hold the path. The persistent scene
  // is the fallback.
  SceneObject& Object(const std::string& path) {
    SceneObject* o = ActiveScene().Find(path);
    if (o == nullptr) o = runtime->PersistentScene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  static std::vector<int> Ids(const std::vector<LookupProbe*>& probes) {
    std::vector<int> ids;
    ids.reserve(probes.size());
    for (const LookupProbe* p : probes) ids.push_back(p->Id);
    return ids;
  }
  std::vector<int> Looked(SceneLookup<LookupProbe>& lookup) {
    std::vector<int> ids;
    lookup.ForEach(*runtime, [&ids](LookupProbe& p) { ids.push_back(p.Id); });
    return ids;
  }
  // The lookups agree with fresh searches, both with and without inactive objects.
  void ExpectSameAsSearch(const std::string& what) {
    // Both lookups live as long as the test and keep what they cached, so a change they missed
    // shows up as a difference from the fresh search.
    for (SceneLookup<LookupProbe>* lookup : {&active, &all}) {
      const bool includeInactive = lookup == &all;
      std::vector<LookupProbe*> found;
      SceneManager::FindAll(found, includeInactive);
      // Comparing lists of ids checks the order as well as the content.
      EXPECT_EQ(Looked(*lookup), Ids(found)) << what << (includeInactive ? " (inactive included)" : "");
      // Compares pointers, so both sides may also agree on finding nothing.
      EXPECT_EQ(lookup->First(*runtime), SceneManager::FindFirst<LookupProbe>(includeInactive)) << what;
      // Probe 1 is odd but excluded, so the search cannot simply return it. In the starting scene
      // 3 and 5 qualify.
      LookupProbe* odd = lookup->FindIf(*runtime, [](const LookupProbe& p) { return p.Id % 2 == 1 && p.Id > 1; });
      LookupProbe* expected = nullptr;
      for (LookupProbe* p : found)
        if (p->Id % 2 == 1 && p->Id > 1) {
          expected = p;
          break;
        }
      EXPECT_EQ(odd, expected) << what;
    }
  }

  // Skips inactive objects, whereas the one below is built with true and includes them.
  SceneLookup<LookupProbe> active;
  SceneLookup<LookupProbe> all{true};
};

}  // namespace

TEST_F(SceneLookupTest, AgreesWithAFreshSearchAfterEveryKindOfEdit) {
  struct Edit {
    const char* What;
    std::function<void()> Apply;
  };
  // The edits build on each other and must keep this order. B moves under D/E, so destroying E
  // later takes B along, and C becomes a root, which is why a later step finds it as "C" and not
  // "A/C".
  const std::vector<Edit> edits = {
      {"nothing changed", [] {}},
      {"a root added", [this] { Add(ActiveScene().CreateObject("F"), 6); }},
      {"a child added", [this] { Add(Object("D").CreateChild("G"), 7); }},
      {"a component added", [this] { Add(Object("A/B"), 8); }},
      {"a detached subtree attached",
       [this] {
         // The subtree is complete before it joins the scene, so probes 9 and 10 arrive with a
         // single AddChild.
         auto detached = SceneObject::CreateDetached("H");
         Add(*detached, 9);
         Add(detached->CreateChild("I"), 10);
         Object("A").AddChild(std::move(detached));
       }},
      {"a parent deactivated", [this] { Object("A/C").SetActive(false); }},
      {"a root deactivated", [this] { Object("A").SetActive(false); }},
      {"both reactivated",
       [this] {
         // C was switched off by itself before A was, so turning on A alone would leave C
         // inactive.
         Object("A").SetActive(true);
         Object("A/C").SetActive(true);
       }},
      {"a disabled component (still found)", [this] { Object("A/B").GetComponent<LookupProbe>()->SetEnabled(false); }},
      {"re-parented", [this] { Object("A/B").SetParent(&Object("D/E")); }},
      {"moved to the root", [this] { Object("A/C").SetParent(nullptr); }},
      {"re-ordered", [this] { Object("F").SetSiblingIndex(0); }},
      {"a component destroyed", [this] { SceneObject::DestroyComponent(Object("C").GetComponent<LookupProbe>()); }},
      {"an object destroyed", [this] { SceneObject::Destroy(&Object("D/E")); }},
      {"the frame's dead freed", [this] { Frames(1); }},
      {"kept across loads", [this] { SceneManager::KeepAcrossLoads(Object("A")); }},
      {"another scene loaded", [this] { ASSERT_TRUE(runtime->LoadSceneNow("Next")); }},
  };
  // Fills both caches before the first edit, so that every later check starts from something that
  // could be stale.
  ExpectSameAsSearch("at the start");
  for (const Edit& edit : edits) {
    edit.Apply();
    ExpectSameAsSearch(edit.What);
  }
}

TEST_F(SceneLookupTest, WalksAgainOnlyWhenTheHierarchyChanged) {
  ExpectSameAsSearch("first read");
  const std::uint64_t walks = active.Walks();
  // The check reads the lookup three times, through ForEach, First and FindIf, yet one walk serves
  // them all.
  EXPECT_EQ(walks, 1u);

  // Frames, activation and enabling need no new walk.
  Frames(3);
  // This changes which probes the active lookup returns but not the hierarchy, so activity must be
  // judged when reading and not stored with the walk.
  Object("A/C").SetActive(false);
  Object("A/B").GetComponent<LookupProbe>()->SetEnabled(false);
  Frames(1);
  ExpectSameAsSearch("after frames, a deactivation and a disabled component");
  EXPECT_EQ(active.Walks(), walks);

  Add(ActiveScene().CreateObject("F"), 6);
  ExpectSameAsSearch("after a new object");
  // Creating the object and adding its probe are two changes, but with no read between them they
  // cost one walk.
  EXPECT_EQ(active.Walks(), walks + 1);
  ExpectSameAsSearch("read again");
  EXPECT_EQ(active.Walks(), walks + 1);

  SceneObject::Destroy(&Object("F"));
  ExpectSameAsSearch("after a destruction");
  // Destruction counts as a change straight away, before a frame frees the object.
  EXPECT_EQ(active.Walks(), walks + 2);
}

TEST_F(SceneLookupTest, ALookupMovedToAnotherRuntimeWalksThatOne) {
  // Fills the cache from the first runtime, so a lookup that ignored the switch would return that
  // probe below.
  ASSERT_NE(active.First(*runtime), nullptr);
  Runtime other;  // a fresh runtime: no version of it matches one of the first
  // The lookup relies on this: equal versions in two runtimes would make the old cache look
  // current.
  EXPECT_NE(other.HierarchyVersion(), runtime->HierarchyVersion());
  EXPECT_EQ(active.First(other), nullptr);
  // Goes through the second runtime explicitly, so the probe is certain to land in the scene being
  // searched.
  other.ActiveScene().CreateObject("X").AddComponent<LookupProbe>().Id = 42;
  ASSERT_NE(active.First(other), nullptr);
  EXPECT_EQ(active.First(other)->Id, 42);
}
