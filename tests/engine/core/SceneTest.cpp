/*
 * Exercises scene loading in a running test runtime whose scenes are made in code from their
 * names, so no scene files are needed. The fixture gives the runtime a scene source and a
 * two-entry build list; a test then requests a load, runs frames and reads the result back through
 * SceneManager. LoadSceneNow has taken effect when it returns, while loads through SceneManager
 * and reloads wait for the end of the frame, so their results are checked after Frames(1). The
 * last test leaves scenes aside and reads build lists from JSON files.
 */
#include "engine/core/Component.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "tests/common/TestRuntime.h"

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {

struct Marker : Component {
  int Id = 0;
};

// Scenes built in code: each named scene has one root per letter of its name, each with a Marker.
std::optional<std::vector<std::unique_ptr<SceneObject>>> CodeScenes(const std::string& name) {
  // An empty name must be refused here, because the loop below would turn it into a valid scene
  // with no roots.
  if (name == "Missing" || name.empty()) {
    Log::Error("test scene '{}' does not exist", name);
    return std::nullopt;
  }
  std::vector<std::unique_ptr<SceneObject>> roots;
  // Ids start at 1 and follow the letters: "CDE" gives roots C, D and E with Ids 1, 2 and 3, so
  // tests can check order by Id.
  int id = 0;
  for (char c : name) {
    auto o = SceneObject::CreateDetached(std::string(1, c));
    o->AddComponent<Marker>().Id = ++id;
    roots.push_back(std::move(o));
  }
  return roots;
}

class SceneTest : public RuntimeTest {
 protected:
  SceneTest() {
    runtime->SetSceneSource(CodeScenes);
    // "AB" has index 0 and "CDE" index 1, which makes 7 and -1 out of range in the tests below.
    runtime->BuildList = {"AB", "CDE"};
  }
};

}  // namespace

TEST_F(SceneTest, LoadByNameAndIndexAppliesAtTheEndOfTheFrame) {
  ASSERT_TRUE(runtime->LoadSceneNow("AB"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "AB");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
  // A Ref turns false when its target is destroyed, so it can still be tested after the load,
  // where a plain pointer would dangle.
  Ref<Marker> old(SceneManager::FindFirst<Marker>());

  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "AB") << "not before the end of the frame";
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "CDE");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  EXPECT_FALSE(old) << "the previous scene's objects are destroyed";
  std::vector<Marker*> all;
  SceneManager::FindAll(all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->Id, 1);
  EXPECT_EQ(all[2]->Id, 3) << "stable hierarchy order";
}

TEST_F(SceneTest, AsyncLoadIsDoneAtTheEndOfTheFrame) {
  auto op = SceneManager::LoadSceneAsync("CDE");
  EXPECT_FALSE(op->Done);
  Frames(1);
  EXPECT_TRUE(op->Done);
  EXPECT_FALSE(op->Failed);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "CDE");
}

TEST_F(SceneTest, UnknownScenesLoadNothing) {
  ExpectErrors();
  ASSERT_TRUE(runtime->LoadSceneNow("AB"));
  SceneManager::LoadScene("Missing");
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "AB");
  EXPECT_NE(SceneManager::FindFirst<Marker>(), nullptr) << "the current scene is untouched";
  EXPECT_TRUE(log.ContainsError("Missing"));

  // Drops the error about "Missing", so the count below covers the two bad indexes alone, one
  // error each.
  log.Clear();
  SceneManager::LoadScene(7);
  auto op = SceneManager::LoadSceneAsync(-1);
  // A refused async load still returns an operation, and that operation is finished before a frame
  // has run.
  EXPECT_TRUE(op->Done && op->Failed);
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "AB");
  EXPECT_EQ(log.CountErrors(), 2u);
}

TEST_F(SceneTest, ReloadRebuildsAndPersistentObjectsSurvive) {
  ASSERT_TRUE(runtime->LoadSceneNow("AB"));
  auto& keeper = ActiveScene().CreateObject("Keeper");
  keeper.AddComponent<Marker>().Id = 99;
  SceneManager::KeepAcrossLoads(keeper);
  Ref<SceneObject> keep(keeper);
  Ref<SceneObject> a(ActiveScene().Find("A"));

  SceneManager::ReloadActiveScene();
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_NE(ActiveScene().Find("A"), nullptr);
  ASSERT_TRUE(keep);
  EXPECT_TRUE(keep->ActiveInHierarchy());
  std::vector<Marker*> all;
  SceneManager::FindAll(all);
  // Two markers from the rebuilt "AB" plus the kept one; the two old markers are gone.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.back()->Id, 99) << "persistent objects come after the active scene's";
}

TEST_F(SceneTest, FindSkipsInactiveUnlessAsked) {
  auto& o = ActiveScene().CreateObject("Off");
  o.AddComponent<Marker>().Id = 5;
  o.SetActive(false);
  EXPECT_EQ(SceneManager::FindFirst<Marker>(), nullptr);
  ASSERT_NE(SceneManager::FindFirst<Marker>(true), nullptr);
  EXPECT_EQ(SceneManager::FindFirst<Marker>(true)->Id, 5);
}

TEST_F(SceneTest, BuildListFileIsRead) {
  ExpectErrors();
  Testing::TempDir dir;
  const std::string good = dir.Path() + "/BuildList.json";
  ASSERT_TRUE(Files::WriteAtomic(good, R"({"scenes": ["Boot", "Main", "GameHub"]})"));
  ASSERT_TRUE(runtime->LoadBuildList(good));
  EXPECT_EQ(runtime->BuildList, (std::vector<std::string>{"Boot", "Main", "GameHub"}));
  EXPECT_EQ(runtime->BuildIndexOf("GameHub"), 2);

  const std::string bad = dir.Path() + "/Bad.json";
  ASSERT_TRUE(Files::WriteAtomic(bad, R"({"scenes": [1]})"));
  EXPECT_FALSE(runtime->LoadBuildList(bad));
  // Three entries can only come from the good file, since the fixture's list has two.
  EXPECT_EQ(runtime->BuildList.size(), 3u) << "a bad file keeps the previous list";
  EXPECT_FALSE(runtime->LoadBuildList(dir.Path() + "/none.json"));
}
