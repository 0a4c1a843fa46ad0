/*
 * Checks how scene text becomes objects, how objects become text again, and how bad input is
 * refused. Text read from the data folder goes through SceneLoader::LoadText with the global
 * registry and the runtime's asset cache, and yields roots that the test owns. Write and ToText
 * take the reverse path, and their output is loaded again to compare. Tests that go through the
 * runtime call InstallSceneLoader before LoadSceneNow. The layer tests at the end build their own
 * Runtime, because layer names belong to one.
 */
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/Layers.h"
#include "tests/engine/authoring/AuthoringFixture.h"

#include <glm/gtc/epsilon.hpp>

namespace Engine::Testing {
namespace {

std::string ReadData(const std::string& relative) {
  auto text = Files::ReadAll(Files::Join(AUTHORING_DATA, relative));
  EXPECT_TRUE(text.has_value()) << relative;
  return text.value_or("");
}

class SceneLoaderTest : public AuthoringTest {
 protected:
  std::vector<std::unique_ptr<SceneObject>> Load(const std::string& relative) {
    // The relative path doubles as the name in error messages, which the malformed-input test
    // relies on when it expects each message to start with it.
    return SceneLoader::LoadText(ReadData(relative), relative, TypeRegistry::Global(), &Cache());
  }
};

TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndKeepsCodeDefaults) {
  auto roots = Load("scenes/Level.json");
  ASSERT_EQ(roots.size(), 1u);
  SceneObject& body = *roots[0];
  EXPECT_EQ(body.Name(), "Body");
  EXPECT_EQ(body.Tag(), "Patient");
  EXPECT_EQ(body.GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(body.GetTransform().LocalScale(), Vec3(2, 2, 2));
  // The rotation is held as a quaternion, so the 90 degrees come back through trigonometry with a
  // small rounding error.
  EXPECT_NEAR(Math::QuatToEuler(body.GetTransform().LocalRotation()).y, 90.0f, 1e-3f);
  ASSERT_EQ(body.ChildCount(), 1u);
  SceneObject& cut = body.GetChild(0);
  EXPECT_EQ(cut.Name(), "Incision");
  EXPECT_FALSE(cut.ActiveSelf());
  ASSERT_EQ(cut.ChildCount(), 1u);
  EXPECT_EQ(cut.GetChild(0).Layer(), 5);
  EXPECT_FALSE(cut.GetComponent<Marker>()->Enabled());

  auto* e = body.GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->_flag);
  EXPECT_EQ(e->_count, -4);
  EXPECT_EQ(e->_small, 255);
  // Too large for 32 bits, so a reader that went through a 32-bit int would not give this value
  // back.
  EXPECT_EQ(e->_big, 9000000000LL);
  EXPECT_FLOAT_EQ(e->_speed, 2.5f);
  EXPECT_DOUBLE_EQ(e->_precise, 0.25);
  EXPECT_EQ(e->_text, "hello");
  EXPECT_EQ(e->_v2, Vec2(1, 2));
  EXPECT_EQ(e->_v3, Vec3(3, 4, 5));
  EXPECT_EQ(e->_v4, Vec4(6, 7, 8, 9));
  EXPECT_EQ(e->_rotation, Quat(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(e->_color.R, 1.0f);
  EXPECT_FLOAT_EQ(e->_color.G, 0.0f);
  // The alpha is a byte scaled to the range 0 to 1: 128 / 255 is about 0.502.
  EXPECT_NEAR(e->_color.A, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(e->_direction, Direction::UpRight);
  EXPECT_EQ(e->_directions, (std::vector<Direction>{Direction::Right, Direction::UpRight, Direction::Left}));
  EXPECT_EQ(e->_flags, (std::vector<bool>{true, false, true}));
  EXPECT_FLOAT_EQ(e->_range.Min, 2);
  EXPECT_FLOAT_EQ(e->_range.Max, 3);
  ASSERT_EQ(e->_ranges.size(), 2u);
  EXPECT_FLOAT_EQ(e->_ranges[0].Min, -1);
  EXPECT_FLOAT_EQ(e->_ranges[0].Max, 1);  // code default
  EXPECT_FLOAT_EQ(e->_ranges[1].Max, 10);

  ASSERT_NE(e->_item, nullptr);
  EXPECT_EQ(e->_item->_title, "Blade");
  EXPECT_EQ(e->_item->AssetName(), "blade");
  ASSERT_EQ(e->_items.size(), 3u);
  EXPECT_EQ(e->_items[0], e->_item);  // one file, one object
  EXPECT_EQ(e->_items[1]->_title, "Gauze");
  EXPECT_EQ(e->_items[1]->_price, 5);  // code default
  // A null entry keeps its place in the list instead of being dropped, so the size stays 3.
  EXPECT_EQ(e->_items[2], nullptr);
  ASSERT_NE(e->_template, nullptr);
  EXPECT_EQ(e->_template->Root()->Name(), "Tool");

  // References to objects of the same file are compared by address: they must lead to the objects
  // just built, not to equal copies.
  EXPECT_EQ(e->_object.Get(), &cut);
  EXPECT_EQ(e->_transform.Get(), &cut.GetTransform());
  EXPECT_EQ(e->_marker.Get(), cut.GetComponent<Marker>());
  ASSERT_EQ(e->_markers.size(), 2u);
  EXPECT_EQ(e->_markers[1].Get(), body.GetComponent<Marker>());
  ASSERT_TRUE(e->_spawn);
  EXPECT_EQ(e->_spawn->Name(), "Spark");  // a template path names its root
}

TEST_F(SceneLoaderTest, KeysLeftOutKeepTheConstructorsValues) {
  auto roots = SceneLoader::LoadText(R"({"objects": [{"components": [{"type": "Everything"}]}]})", "inline.json",
                                     TypeRegistry::Global(), &Cache());
  ASSERT_EQ(roots.size(), 1u);
  // With neither an id nor a name given, the object gets this fallback name.
  EXPECT_EQ(roots[0]->Name(), "Object");
  // The expected values are taken from a default-constructed Everything, so the test still holds
  // when a default changes.
  Everything fresh;
  auto* e = roots[0]->GetComponent<Everything>();
  EXPECT_EQ(e->_count, fresh._count);
  EXPECT_EQ(e->_text, fresh._text);
  EXPECT_EQ(e->_v3, fresh._v3);
  EXPECT_TRUE(e->_object.IsEmpty());
  EXPECT_EQ(e->_item, nullptr);
}

TEST_F(SceneLoaderTest, WritingIsStableAcrossRoundTrips) {
  auto roots = Load("scenes/Level.json");
  std::vector<const SceneObject*> view{roots[0].get()};
  // The first written text is the baseline, not the source file, which may leave out defaults or
  // be laid out differently. Loading it and writing again must give the same bytes.
  std::string first = SceneLoader::ToText(SceneLoader::Write(view, TypeRegistry::Global(), &Cache()));

  auto again = SceneLoader::LoadText(first, "written.json", TypeRegistry::Global(), &Cache());
  std::vector<const SceneObject*> view2{again[0].get()};
  std::string second = SceneLoader::ToText(SceneLoader::Write(view2, TypeRegistry::Global(), &Cache()));
  EXPECT_EQ(first, second);

  // Readable shape: two-space indentation, references by id, assets and templates by path.
  EXPECT_NE(first.find("\n  \"objects\": [\n    {\n"), std::string::npos);
  // A component reference is '#', the object's id, ':' and the component type. The colon is the
  // separator, which fits with ids containing one being refused in the table below.
  EXPECT_NE(first.find("\"_marker\": \"#Incision:Marker\""), std::string::npos);
  EXPECT_NE(first.find("\"_item\": \"items/blade.item.json\""), std::string::npos);
  EXPECT_NE(first.find("\"_spawn\": \"templates/spark.json\""), std::string::npos);
  EXPECT_NE(first.find("\"_direction\": \"UpRight\""), std::string::npos);
  auto* e = again[0]->GetComponent<Everything>();
  EXPECT_EQ(e->_marker.Get(), again[0]->GetChild(0).GetComponent<Marker>());
  EXPECT_NEAR(Math::QuatToEuler(again[0]->GetTransform().LocalRotation()).y, 90.0f, 1e-3f);
}

TEST_F(SceneLoaderTest, WritingAReferenceOutsideTheWrittenObjectsFails) {
  auto roots = Load("scenes/Level.json");
  std::vector<const SceneObject*> childOnly{&roots[0]->GetChild(0)};
  // The child alone is fine: nothing in it points outside.
  EXPECT_NO_THROW((void)SceneLoader::Write(childOnly, TypeRegistry::Global(), &Cache()));
  // This object points at Body, which is not in the list to be written. No id in the output could
  // name it, so Write throws instead of producing a reference that would dangle on loading.
  auto detached = SceneObject::CreateDetached("Other");
  auto& e = detached->AddComponent<Everything>();
  e._object = roots[0].get();
  std::vector<const SceneObject*> other{detached.get()};
  EXPECT_THROW((void)SceneLoader::Write(other, TypeRegistry::Global(), &Cache()), AuthoringError);
}

// File is the name under data/malformed without its extension; Expected is a part of the message,
// not the whole of it.
struct MalformedCase {
  const char* File;
  const char* Expected;
};

// Each file under data/malformed is rejected with an error naming the file and, where there is
// one, the object and the field.
const MalformedCase MALFORMED[] = {
    {"bad-json", "invalid JSON"},
    {"not-an-object", "expected an object with \"objects\", got array"},
    {"no-objects", "unknown key 'things'"},
    {"objects-not-array", "expected \"objects\" as an array, got object"},
    {"unknown-type", "object 'cut1' (Incision), component Scalpel: unknown type 'Scalpel'"},
    {"asset-type-as-component", "'ItemData' is not a component type"},
    {"component-without-type", "field 'components[0]': a component needs \"type\""},
    {"unknown-field", "component Marker, field '_labl': unknown field of Marker"},
    {"unknown-object-key", "object 'a' (a), field 'colour': unknown object key"},
    {"wrong-kind-number",
     "object 'cut1' (Incision), component Everything, field '_speed': expected a number, got string"},
    {"wrong-kind-nested", "field '_ranges[1].Max': expected a number, got boolean"},
    {"int-fraction", "field '_count': expected an integer, got number"},
    {"int-out-of-range", "field '_small': 256 is out of range"},
    {"int-huge", "field '_count': 1e+300 is out of range"},
    {"float-huge", "field '_speed': 1e+308 is out of range"},
    {"vector-length", "field '_v3': expected an array of 3 numbers, got array"},
    {"bad-colour", "not hexadecimal"},
    {"unknown-enum", "field '_direction': unknown value 'Down' (one of: Left, Right, UpRight)"},
    {"dangling-reference", "field '_object': dangling reference '#ghost'"},
    {"missing-component", "field '_marker': object 'a' has no Marker component"},
    {"wrong-component-type", "field '_marker': component Everything does not fit this reference"},
    {"reference-unknown-type", "unknown type 'Nope'"},
    {"duplicate-id", "object 'a': duplicate id"},
    {"unknown-parent", "parent 'nobody' is not an object of this file"},
    {"parent-cycle", "the parent links form a cycle"},
    {"self-parent", "the parent links form a cycle"},
    {"unknown-layer", "field 'layer': unknown layer 'Nowhere'"},
    {"layer-out-of-range", "layer 32 is outside [0, 31]"},
    {"bad-rotation", "field 'transform.rotation': expected Euler degrees"},
    {"zero-quaternion", "cannot be zero"},
    {"missing-asset", "items/none.item.json: file not found"},
    {"asset-path-escapes", "an asset path is a relative path inside the assets folder"},
    {"asset-absolute-path", "an asset path is a relative path inside the assets folder"},
    {"asset-wrong-type", "meshes/typed.mesh.json: is of type Mesh, not ItemData"},
    {"template-as-asset", "is an object template, not of type ItemData"},
    {"asset-as-template", "is not an object template"},
    {"template-cycle", "reference cycle: templates/cycle-a.json -> templates/cycle-b.json -> templates/cycle-a.json"},
    {"template-two-roots", "a template has exactly one root object, this one has 2"},
    {"asset-cycle", "reference cycle: items/loop-a.item.json -> items/loop-b.item.json -> items/loop-a.item.json"},
    {"deep-nesting", "nesting deeper than"},
    {"id-with-colon", "an id cannot contain"},
};

TEST_F(SceneLoaderTest, MalformedInputsAreRejectedWithTheirPlace) {
  for (const auto& c : MALFORMED) {
    SCOPED_TRACE(c.File);
    const std::string file = std::string("malformed/") + c.File + ".json";
    // Taken again for each file, because complete assets loaded by an earlier case stay in the
    // cache.
    const int recordersBefore = Recorder::Alive;
    const std::size_t cachedBefore = Cache().Count();
    try {
      auto roots = Load(file);
      ADD_FAILURE() << "loaded without an error";
    } catch (const AuthoringError& e) {
      std::string message = e.what();
      // rfind from position 0 can match just at the start, so this is a starts-with test.
      EXPECT_EQ(message.rfind(file, 0), 0u) << message;  // the file comes first
      EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
    }
    // Nothing half-made: no component left alive, no failed asset cached.
    EXPECT_EQ(Recorder::Alive, recordersBefore);
    // A file on a cycle is never complete, so it must not be left in the cache for a later load to
    // hand out.
    EXPECT_FALSE(Cache().IsLoaded("templates/cycle-a.json"));
    EXPECT_FALSE(Cache().IsLoaded("items/loop-a.item.json"));
    // A file can fail after loading complete assets it refers to, as when a mesh is found where
    // ItemData is wanted, and those stay cached.
    EXPECT_LE(Cache().Count(), cachedBefore + 2);  // only complete assets (a mesh, a template)
  }
}

TEST_F(SceneLoaderTest, AFailedSceneLoadRunsNoHooksAndLeavesTheSceneAlone) {
  ExpectErrors();
  InstallSceneLoader(*runtime);
  ASSERT_TRUE(runtime->LoadSceneNow("Level"));
  std::size_t roots = ActiveScene().RootCount();
  // Drops whatever loading Level recorded, so that the list shows just what the failed loads do.
  Recorder::Events.clear();
  // The name is refused for leaving assets/scenes, before the file's own template cycle matters,
  // as the expected message shows.
  EXPECT_FALSE(runtime->LoadSceneNow("../malformed/template-cycle"));
  EXPECT_TRUE(log.ContainsError("is a relative path inside assets/scenes"));
  EXPECT_FALSE(runtime->LoadSceneNow("Missing"));
  EXPECT_TRUE(log.ContainsError("Scene 'Missing' not found"));
  EXPECT_EQ(ActiveScene().Name(), "Level");
  EXPECT_EQ(ActiveScene().RootCount(), roots);
  EXPECT_TRUE(Recorder::Events.empty());
}

TEST_F(SceneLoaderTest, InstalledLoaderBuildsScenesFromTheAssetsFolder) {
  InstallSceneLoader(*runtime);
  ASSERT_TRUE(runtime->LoadSceneNow("Level"));
  SceneObject* body = ActiveScene().Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->ActiveInHierarchy());
  EXPECT_NE(ActiveScene().Find("Body/Incision"), nullptr);
  // The same pointer shows that the installed loader resolves assets through the runtime's cache,
  // the one Assets::Load uses.
  EXPECT_EQ(body->GetComponent<Everything>()->_item, Assets::Load<ItemData>("items/blade.item.json"));
}

TEST(Layers, BuiltInNamesAndNamingRules) {
  // Declared before the runtime, so it is destroyed after it and can catch messages from its whole
  // life.
  LogCapture log;
  Runtime runtime;
  EXPECT_EQ(Layers::NameOf(0), "Default");
  EXPECT_EQ(Layers::IndexOf("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::IndexOf("UI"), 5);
  EXPECT_EQ(Layers::NameOf(40), "");
  EXPECT_TRUE(Layers::SetName(9, "Organs"));
  EXPECT_EQ(Layers::IndexOf("Organs"), 9);
  EXPECT_FALSE(Layers::SetName(10, "Organs"));  // taken
  EXPECT_FALSE(Layers::SetName(32, "Far"));
  EXPECT_FALSE(Layers::SetName(11, ""));
  // One error for each refused SetName: a name already taken, an index past 31 and an empty name.
  // Asking for the name of layer 40 gives an empty string without an error.
  EXPECT_EQ(log.CountErrors(), 3u);
  EXPECT_EQ(Layers::NameOf(10), "");
}

TEST(Layers, NamesBelongToTheRuntimeThatGaveThem) {
  Runtime first;
  ASSERT_TRUE(Layers::SetName(9, "Organs"));
  {
    // The static Layers calls now answer for this newer runtime, so layer 9 can be named Bones
    // without touching the first one's Organs.
    Runtime second;
    EXPECT_EQ(Layers::IndexOf("Organs"), std::nullopt) << "a new runtime has the built-in names only";
    EXPECT_EQ(Layers::NameOf(5), "UI");
    EXPECT_TRUE(Layers::SetName(9, "Bones"));
  }
  // Destroying the second runtime hands the Layers calls back to the first, with its own names
  // intact.
  EXPECT_EQ(Layers::NameOf(9), "Organs");
  EXPECT_EQ(Layers::IndexOf("Bones"), std::nullopt);
}

}  // namespace
}  // namespace Engine::Testing
