/*
 * Tests how physics components and layer masks pass between JSON scene text and live objects. The
 * fixture registers the types and writes a small mesh file; Load then turns text into objects in
 * the active scene, and the tests cast rays at them or read their fields. Masks are also written
 * back to text, and the layer helpers are tried with names and numbers outside the table.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/CoreTypes.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/physics/PhysicsTypes.h"

#include <filesystem>
#include <fstream>

namespace Engine {
namespace {

using Testing::PhysicsTest;

// A game-side component with an authored mask, as operations have.
struct MaskHolder : Component {
  // Left uninitialised by hand, it takes LayerMask's own default, which contains layers such as 31
  // but not Ignore Raycast.
  LayerMask _mask;
  static void Describe(TypeBuilder<MaskHolder>& t) { t.Field("_mask", &MaskHolder::_mask); }
};

class PhysicsTypesTest : public PhysicsTest {
 protected:
  // Runs before each test body, so the type names and the mesh path used in the scene text exist
  // by the time Load needs them.
  PhysicsTypesTest() {
    RegisterCoreTypes(registry);
    RegisterPhysicsTypes(registry);
    registry.Register<MaskHolder>("MaskHolder");
    // An ofstream does not create missing directories, so this has to come first.
    std::filesystem::create_directories(dir.Path() + "/meshes");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(dir.Path() + "/meshes/quad.mesh.json")
        << R"({"vertices": [[-1,0,-1],[1,0,-1],[1,0,1],[-1,0,1]], "uvs": [[0,0],[1,0],[1,1],[0,1]],
              "triangles": [0,2,1, 0,3,2]})";
  }

  void Load(const std::string& text) {
    // The cache lives only for this call, so loaded colliders have to go on working without it.
    AssetCache assets(dir.Path(), registry);
    for (auto& root : SceneLoader::LoadText(text, "test.json", registry, &assets))
      ActiveScene().AddRoot(std::move(root));
  }

  Testing::TempDir dir;
  TypeRegistry registry;
};

TEST_F(PhysicsTypesTest, AuthoredCollidersLoadWithTheirFieldsAndAreHit) {
  Load(R"({"objects": [
    {"id": "body", "name": "Body", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "MeshCollider", "_mesh": "meshes/quad.mesh.json"}]},
    {"id": "box", "name": "Box", "transform": {"position": [10, 0, 0]},
     "components": [{"type": "BoxCollider", "_size": [2, 4, 2], "_center": [0, 1, 0], "_isTrigger": true}]},
    {"id": "ball", "name": "Ball", "transform": {"position": [20, 0, 0]},
     "components": [{"type": "SphereCollider", "_radius": 2, "_center": [0, 0, 1]}]}
  ]})");
  auto hit = Physics::Raycast({.Origin = {0.5f, 5, 0.5f}, .Direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  // The mesh comes from the file: its uvs run from 0 to 1 over x -1..1, so x 0.5 gives (0.5 + 1) /
  // 2 = 0.75.
  EXPECT_NEAR(hit->TextureCoord.x, 0.75f, 1e-5);
  EXPECT_EQ(hit->Collider->Owner().Name(), "Body");

  hit = Physics::Raycast({.Origin = {10, 10, 0}, .Direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->Distance, 7, 1e-5);  // top at 1 + 2
  EXPECT_TRUE(hit->Collider->IsTrigger());
  // The same ray now passes through: the box is a trigger, and nothing else lies below.
  EXPECT_FALSE(Physics::Raycast({.Origin = {10, 10, 0}, .Direction = {0, -1, 0}, .QueryTriggers = false}));

  hit = Physics::Raycast({.Origin = {20, 0, -10}, .Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->Distance, 9, 1e-5);  // centre at z 1, radius 2
}

TEST_F(PhysicsTypesTest, LayerMasksAreAuthoredByLayerNamesOrBitsAndWrittenBackAsNames) {
  Load(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "MaskHolder", "_mask": ["Default", "UI"]}]},
    {"id": "b", "name": "B", "components": [{"type": "MaskHolder", "_mask": 4}]}
  ]})");
  auto* a = ActiveScene().Find("A")->GetComponent<MaskHolder>();
  auto* b = ActiveScene().Find("B")->GetComponent<MaskHolder>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->_mask, LayerMask::GetMask({"Default", "UI"}));
  // Default is layer 0 and UI is layer 5, so the value is 1 + 32 = 33.
  EXPECT_EQ(a->_mask.Value, (1u << 0) | (1u << 5));
  EXPECT_EQ(b->_mask.Value, 4u);

  nlohmann::json doc = SceneLoader::Write({&a->Owner(), &b->Owner()}, registry, nullptr);
  std::string text = SceneLoader::ToText(doc);
  EXPECT_NE(text.find("\"Default\""), std::string::npos) << text;
  // B was authored as the number 4, which is bit 2, the Ignore Raycast layer; it still has to come
  // out as a name.
  EXPECT_NE(text.find("\"Ignore Raycast\""), std::string::npos) << text;

  // An unknown layer name in authored data stops the load, unlike in GetMask, which logs an error
  // and skips the name.
  EXPECT_THROW(Load(R"({"objects": [{"id": "c", "name": "C",
                 "components": [{"type": "MaskHolder", "_mask": ["Nowhere"]}]}]})"),
               AuthoringError);
  EXPECT_THROW(Load(R"({"objects": [{"id": "c", "name": "C",
                 "components": [{"type": "MaskHolder", "_mask": -1}]}]})"),
               AuthoringError);
}

TEST_F(PhysicsTypesTest, LayerMaskHelpersUseTheLayerTable) {
  ExpectErrors();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), LayerMask::IGNORE_RAYCAST_LAYER);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_FALSE(LayerMask{}.Contains(LayerMask::IGNORE_RAYCAST_LAYER));
  EXPECT_TRUE(LayerMask{}.Contains(31));
  // Layers run from 0 to 31. Outside that range the answer has to be false even for a full mask,
  // as shifting a 32-bit value by 32 or by -1 is undefined.
  EXPECT_FALSE(LayerMask(LayerMask::EVERYTHING).Contains(32));
  EXPECT_FALSE(LayerMask(LayerMask::EVERYTHING).Contains(-1));
  EXPECT_EQ(LayerMask::Of(3).Value, 8u);
  // A layer outside the range gives an empty mask, while layer 3 above gives 1 << 3 = 8.
  EXPECT_EQ(LayerMask::Of(99).Value, 0u);

  // Drops whatever the calls above logged, so that the count below covers only the unknown name.
  log.Clear();
  EXPECT_EQ(LayerMask::GetMask({"UI", "Nowhere"}).Value, 1u << 5);
  EXPECT_EQ(log.CountErrors(), 1u);
}

}  // namespace
}  // namespace Engine
