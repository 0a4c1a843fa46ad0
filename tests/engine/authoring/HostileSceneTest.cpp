// Scene files and hierarchies built to break the loader: numbers no field can hold, parent chains
// far deeper than any real scene, and many objects ending at once.
#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "tests/engine/authoring/AuthoringFixture.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace Engine::Testing {
namespace {

// Both helpers load from text in memory, so the tests need no file on disk. The loaded roots
// belong to the returned vector and are freed with it; nothing here adds them to the active scene.
class HostileSceneTest : public AuthoringTest {
 protected:
  std::vector<std::unique_ptr<SceneObject>> LoadText(const std::string& text) {
    return SceneLoader::LoadText(text, "hostile.json", TypeRegistry::Global(), &Cache());
  }
  // The error of loading `text`, or "" when it loads.
  std::string ErrorOf(const std::string& text) {
    // Only AuthoringError counts as a refusal. Any other exception leaves this helper and fails
    // the calling test, so a wrong kind of error cannot pass for a clean message.
    try {
      auto roots = LoadText(text);
    } catch (const AuthoringError& e) {
      return e.what();
    }
    return "";
  }
  // A chain of `count` objects, each the child of the one before; listed leaf first if asked.
  static std::string ChainText(std::size_t count, bool childrenFirst) {
    std::string objects;
    for (std::size_t k = 0; k < count; ++k) {
      // With count 3 and childrenFirst, k runs 0, 1, 2 while i runs 2, 1, 0, so each child names a
      // parent that appears later in the text.
      const std::size_t i = childrenFirst ? count - 1 - k : k;
      if (!objects.empty()) objects += ",";
      // The first object has no parent and becomes the single root. The doubled braces are fmt
      // escapes for literal JSON braces, which the plain raw string for o0 does not need.
      objects += i == 0 ? std::string(R"({"id":"o0"})") : fmt::format(R"({{"id":"o{}","parent":"o{}"}})", i, i - 1);
    }
    return R"({"objects":[)" + objects + "]}";
  }
};

// A scene file over the stated limit is refused by its size, before it is read or parsed (a huge
// one once took many seconds and gigabytes); authored data files are held to the same limit.
TEST_F(HostileSceneTest, FilesOverTheSizeLimitAreRefusedBeforeTheyAreRead) {
  ExpectErrors();
  TempDir assets;
  runtime->AssetsRoot = assets.Path();
  std::filesystem::create_directories(assets.Path() + "/scenes");
  const std::string fitting = R"({"objects":[{"id":"a","name":"Fits"}]})";
  // The same oversized content goes to two places: the scenes folder for LoadScene, and the assets
  // root for the cache's Load.
  for (const char* file : {"/scenes/Huge.json", "/Huge.json"}) {
    std::FILE* out = std::fopen((assets.Path() + file).c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(fitting.c_str(), out);  // valid JSON, then a sparse tail of zeros past the limit
    // Growing the file this way leaves it one byte over the limit. The JSON may still sit in the
    // stdio buffer at this point; fclose then writes it at offset zero, inside the new size, so
    // the length stays as set here.
    ASSERT_EQ(::ftruncate(::fileno(out), static_cast<off_t>(SceneLoader::MAX_FILE_BYTES + 1)), 0);
    std::fclose(out);
  }
  EXPECT_FALSE(SceneLoader::LoadScene(*runtime, "Huge").has_value());
  EXPECT_TRUE(log.ContainsError(fmt::format("more than the {} bytes allowed", SceneLoader::MAX_FILE_BYTES)));
  // Without this, the message from the scene load would still be in the log when the asset load is
  // checked.
  log.Clear();
  EXPECT_EQ(Cache().Load<Asset>("Huge.json"), nullptr);
  EXPECT_TRUE(log.ContainsError("Huge.json: refused"));

  // Cuts the file back to exactly the JSON text, dropping the zeros. The content is otherwise
  // unchanged, which shows that size alone caused the refusal above.
  ASSERT_EQ(::truncate((assets.Path() + "/scenes/Huge.json").c_str(), static_cast<off_t>(fitting.size())), 0);
  EXPECT_TRUE(SceneLoader::LoadScene(*runtime, "Huge").has_value()) << "the same file within the limit loads";
}

TEST_F(HostileSceneTest, NumbersAFieldCannotHoldAreRefusedWithTheFieldNamed) {
  struct Case {
    const char* Field;
    const char* Value;
    const char* Expected;  // "" when the value loads
  };
  // The cases sit on both sides of each limit. 3.4e38 is just under the largest float, about
  // 3.4028e38, and -3.5e38 is past it; 1e19 is above the signed 64-bit maximum of about 9.22e18.
  // Whole numbers written with a decimal point, such as 255.0, still load into integer fields.
  // Inside arrays, the message must also name the element.
  const Case cases[] = {
      {"_count", "1e300", "field '_count': 1e+300 is out of range"},
      {"_count", "-1e300", "field '_count': -1e+300 is out of range"},
      {"_big", "1e19", "field '_big': 1e+19 is out of range"},
      {"_small", "255.0", ""},
      {"_count", "2147483647.0", ""},
      {"_speed", "1e308", "field '_speed': 1e+308 is out of range"},
      {"_speed", "-3.5e38", "field '_speed': -3.5e+38 is out of range"},
      {"_speed", "3.4e38", ""},
      {"_precise", "1e308", ""},
      {"_v3", "[0, 1e308, 0]", "field '_v3[1]': number out of range"},
      {"_ranges", R"([{"Min": 0, "Max": 1e39}])", "field '_ranges[0].Max'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " = " + c.Value);
    // The value is pasted in unquoted, so a case can supply a number or a whole JSON array.
    const std::string error = ErrorOf(fmt::format(
        R"({{"objects":[{{"id":"a","components":[{{"type":"Everything","{}":{}}}]}}]}})", c.Field, c.Value));
    if (c.Expected[0] == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
  }
}

TEST_F(HostileSceneTest, ParentChainsDeeperThanTheLimitAreRefusedInEitherOrder) {
  for (bool childrenFirst : {false, true}) {
    SCOPED_TRACE(childrenFirst ? "children first" : "parents first");
    auto roots = LoadText(ChainText(SceneLoader::MAX_HIERARCHY_DEPTH, childrenFirst));
    ASSERT_EQ(roots.size(), 1u);
    const SceneObject* leaf = roots[0].get();
    std::size_t depth = 0;
    // Counts the steps from root to leaf, so a chain of exactly the permitted number of objects
    // gives one step less than that number.
    while (leaf->ChildCount() > 0) {
      leaf = &leaf->GetChild(0);
      ++depth;
    }
    EXPECT_EQ(depth, SceneLoader::MAX_HIERARCHY_DEPTH - 1);

    // One object more than allowed. Ids start at o0, so the object the error must name is the last
    // in the chain, whichever end of it the file lists first.
    const std::string error = ErrorOf(ChainText(SceneLoader::MAX_HIERARCHY_DEPTH + 1, childrenFirst));
    EXPECT_NE(error.find(fmt::format("object 'o{}'", SceneLoader::MAX_HIERARCHY_DEPTH)), std::string::npos) << error;
    EXPECT_NE(error.find("nested deeper than 1000 levels"), std::string::npos) << error;
  }
  EXPECT_NE(ErrorOf(ChainText(120000, true)).find("nested deeper than"), std::string::npos);
}

TEST_F(HostileSceneTest, AVeryDeepHierarchyIsWalkedSearchedWrittenAndFreedWithoutRecursion) {
  // The chain is built with CreateChild instead of a scene file, so the loader's depth limit does
  // not stand in the way.
  constexpr int DEPTH = 120000;
  auto root = SceneObject::CreateDetached("root");
  SceneObject* leaf = root.get();
  for (int i = 1; i < DEPTH; ++i) leaf = &leaf->CreateChild(fmt::format("o{}", i));
  leaf->AddComponent<Marker>();
  leaf->AddComponent<Recorder>();
  // Taken after the leaf got its Recorder, so the baseline already includes it. The final check
  // for one less than this holds only if both the original and its clone are gone.
  const int alive = Recorder::Alive;
  leaf->GetTransform().SetLocalPosition({0, 0, 1});

  SceneObject& attached = ActiveScene().AddRoot(std::move(root));  // the pre-order activation walk
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  EXPECT_EQ(attached.GetComponentInChildren<Marker>(), leaf->GetComponent<Marker>());
  std::vector<Marker*> markers;
  attached.GetComponentsInChildren(markers);
  EXPECT_EQ(markers.size(), 1u);
  attached.GetTransform().SetLocalPosition({2, 0, 0});  // marks the whole chain moved
  // The root's move along x and the leaf's own z offset must combine into (2, 0, 1) across every
  // level in between.
  EXPECT_FLOAT_EQ(leaf->GetTransform().Position().x, 2.0f);
  EXPECT_FLOAT_EQ(leaf->GetTransform().Position().z, 1.0f);
  EXPECT_TRUE(leaf->IsChildOf(attached));

  const std::string written = SceneLoader::ToText(SceneLoader::Write({&attached}, TypeRegistry::Global(), &Cache()));
  EXPECT_NE(written.find("\"o119999\""), std::string::npos);

  auto clone = CloneDetached(attached, TypeRegistry::Global());
  ASSERT_NE(clone, nullptr);
  const SceneObject* cloneLeaf = clone.get();
  int depth = 0;
  while (cloneLeaf->ChildCount() > 0) {
    cloneLeaf = &cloneLeaf->GetChild(0);
    ++depth;
  }
  EXPECT_EQ(depth, DEPTH - 1);
  EXPECT_NE(cloneLeaf->GetComponent<Marker>(), nullptr);
  // The clone is detached, so dropping its owner frees the whole chain here, without the scene or
  // a frame taking part.
  clone.reset();

  SceneObject::Destroy(&attached);
  Frames(1);
  EXPECT_EQ(Recorder::Alive, alive - 1) << "freed";
  EXPECT_EQ(ActiveScene().RootCount(), 0u);
}

TEST_F(HostileSceneTest, ObjectsDestroyedTogetherAreFreedOnceEachWhateverTheirOrder) {
  const int alive = Recorder::Alive;
  std::vector<SceneObject*> roots;
  for (int i = 0; i < 300; ++i) {
    SceneObject& o = ActiveScene().CreateObject(fmt::format("r{}", i));
    o.AddComponent<Recorder>();
    o.CreateChild("child").AddComponent<Recorder>();
    roots.push_back(&o);
  }
  // Children before their parents, every other root, then the rest: one frame frees them all.
  for (std::size_t i = 0; i < roots.size(); i += 2) SceneObject::Destroy(&roots[i]->GetChild(0));
  // These roots' children are already marked for destruction, so each child is reached twice: by
  // its own call and through its parent. It must still be freed once.
  for (std::size_t i = 0; i < roots.size(); i += 2) SceneObject::Destroy(roots[i]);
  Frames(1);
  // There were 600 recorders, two for each of 300 roots. Destroying 150 roots with their children
  // removes 300 and leaves 300.
  EXPECT_EQ(Recorder::Alive, alive + 300);
  ASSERT_EQ(ActiveScene().RootCount(), 150u);
  EXPECT_EQ(ActiveScene().GetRoot(0).Name(), "r1") << "the survivors keep their order";
  EXPECT_EQ(ActiveScene().GetRoot(149).Name(), "r299");
  // Here the children are not destroyed by name; the count returning to its start shows that they
  // go with their parents.
  for (std::size_t i = 1; i < roots.size(); i += 2) SceneObject::Destroy(roots[i]);
  Frames(1);
  EXPECT_EQ(Recorder::Alive, alive);
  EXPECT_EQ(ActiveScene().RootCount(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
