#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/authoring/AssetCache.h"
#include "engine/core/Files.h"

#include <nlohmann/json.hpp>
#include "engine/authoring/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/LevelValidator.h"
#include "game/flow/LookAtCamera.h"
#include "game/flow/OperationPositions.h"
#include "game/operations/OperationPlacement.h"
#include "game/operations/catheter/CatheterOperation.h"
#include "game/operations/stroke/IncisionBeads.h"
#include "game/operations/stroke/SwipeOperation.h"
#include "game/operations/tap/TapOperation.h"
#include "game/operations/xray/XRayFilm.h"
#include "game/operations/xray/XRayOperation.h"
#include "game/operations/xray/XRaySpot.h"
#include "game/ui/windows/WindowData.h"
#include "tests/game/operations/OperationTestSupport.h"

#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace GameTesting {
namespace {

class ContentTest : public OperationTest {
 protected:
  std::shared_ptr<Levels> Campaign() {
    return runtime->Service<Engine::AssetCache>().Load<Levels>("levels/Levels.json");
  }
};

TEST_F(ContentTest, EveryLevelOfTheCampaignKeepsTheContentRules) {
  std::shared_ptr<Levels> levels = Campaign();
  ASSERT_NE(levels, nullptr);
  EXPECT_GE(levels->Patiens.size(), 40u);
  for (const LevelProblem& problem :
       LevelValidator::Validate(*levels, runtime->Service<Engine::AssetCache>(), "levels/Levels.json"))
    ADD_FAILURE() << problem.ToString();
}

// No kind of operation is met once and never again: each comes back in at least three patients.
TEST_F(ContentTest, EveryOperationKindComesBackInAtLeastThreeLevels) {
  std::shared_ptr<Levels> levels = Campaign();
  ASSERT_NE(levels, nullptr);
  std::map<std::string, std::set<std::size_t>> levelsOfKind;
  std::vector<Operation*> operations;
  for (std::size_t i = 0; i < levels->Patiens.size(); ++i) {
    const OperationsManager* level = levels->Patiens[i].Get();
    if (level == nullptr) continue;  // reported by the content rules
    operations.clear();
    level->GetComponentsInChildren(operations, true);
    for (const Operation* operation : operations) levelsOfKind[typeid(*operation).name()].insert(i);
  }
  EXPECT_GE(levelsOfKind.size(), 14u) << "every kind the campaign teaches";
  for (const auto& [kind, found] : levelsOfKind) EXPECT_GE(found.size(), 3u) << kind;
  EXPECT_EQ(levelsOfKind.count(typeid(SimpleTapOperation).name()), 1u) << "the simple tap is played";
  // Hand patients turn the camera to the right hand for the work on it.
  std::size_t rightHandLevels = 0;
  for (const auto& entry : levels->Patiens) {
    std::vector<RightHandPosition*> positions;
    if (entry) entry->GetComponentsInChildren(positions, true);
    rightHandLevels += positions.empty() ? 0 : 1;
  }
  EXPECT_GE(rightHandLevels, 3u);
}

// Tattoos and bruises are skin, not work: none lies on a place the player must reach (the ends and
// middle of a stroke's path, a target button's place, anything the tools look for by collider).
TEST_F(ContentTest, NoTattooOrBruiseLiesOnAnOperationsTargets) {
  constexpr float MARGIN = 0.25f;  // world units between a mark's edge and a target
  std::shared_ptr<Levels> levels = Campaign();
  ASSERT_NE(levels, nullptr);
  std::vector<Engine::SpriteRenderer*> sprites;
  std::vector<Operation*> operations;
  std::vector<Engine::Collider*> colliders;
  int marks = 0;
  for (std::size_t i = 0; i < levels->Patiens.size(); ++i) {
    const OperationsManager* level = levels->Patiens[i].Get();
    if (level == nullptr) continue;  // reported by the content rules
    struct Target {
      std::string What;
      Engine::Vec3 At;
    };
    std::vector<Target> aims;
    operations.clear();
    level->GetComponentsInChildren(operations, true);
    for (const Operation* operation : operations) {
      if (const auto* placement = operation->Owner().GetComponent<OperationPlacement>())
        aims.push_back({operation->Owner().Name() + " button", placement->PlacementTransform().Position()});
      if (const auto* swipe = dynamic_cast<const SwipeOperation*>(operation))
        for (float t : {0.0f, 0.5f, 1.0f}) aims.push_back({operation->Owner().Name() + " path", swipe->PathPoint(t)});
    }
    colliders.clear();
    level->GetComponentsInChildren(colliders, true);
    for (const Engine::Collider* collider : colliders)
      if (&collider->Owner() != &level->Owner())  // the patient's own collider is the whole table
        aims.push_back({collider->Owner().Name(), collider->GetTransform().Position()});
    sprites.clear();
    level->GetComponentsInChildren(sprites, true);
    for (const Engine::SpriteRenderer* sprite : sprites) {
      const auto& picture = sprite->GetSprite();
      const std::string path = picture ? picture->AssetPath() : "";
      if (path != "art/patient/tattoo.svg" && path != "art/patient/bruise.svg") continue;
      ++marks;
      const Engine::Vec3 scale = sprite->GetTransform().LossyScale();
      const float radius = 0.8f * std::max(std::abs(scale.x), std::abs(scale.y));  // the pictures are 160 px wide
      const Engine::Vec3 at = sprite->GetTransform().Position();
      for (const Target& target : aims) {
        const float distance = glm::length(Engine::Vec2(at.x - target.At.x, at.z - target.At.z));
        if (distance < radius + MARGIN)
          ADD_FAILURE() << levels->Patiens[i]->Owner().Name() << ": " << sprite->Owner().Name() << " lies " << distance
                        << " from " << target.What << " at (" << target.At.x << ", " << target.At.z << "), mark at ("
                        << at.x << ", " << at.z << "), needs " << radius + MARGIN;
      }
    }
  }
  EXPECT_GE(marks, 10) << "the campaign's tattoos and bruises were all looked at";
}

// The hub's camera positions, as the levels are seen from them.
struct HubView {
  std::string Id;
  Engine::Vec3 Position;
  Engine::Vec3 Rotation;
};

// Where a world point falls on the picture plane of a camera (x right, y up, at unit distance).
Engine::Vec2 OnScreen(const Engine::Transform& eye, const Engine::Vec3& world) {
  const Engine::Vec3 d = world - eye.Position();
  const float depth = glm::dot(d, eye.Forward());
  return {glm::dot(d, eye.Right()) / depth, glm::dot(d, eye.Up()) / depth};
}

std::vector<HubView> HubCameraPositions() {
  const auto hub =
      nlohmann::json::parse(Engine::Files::ReadAll(SCRUBIN_SOURCE_DIR "/assets/scenes/GameHub.json").value_or("{}"));
  std::vector<HubView> views;
  for (const auto& object : hub.value("objects", nlohmann::json::array())) {
    const std::string id = object.value("id", "");
    if (id != "default-position" && id != "right-hand-position") continue;
    const auto p = object["transform"]["position"].get<std::vector<float>>();
    const auto r = object["transform"]["rotation"].get<std::vector<float>>();
    views.push_back({id, {p[0], p[1], p[2]}, {r[0], r[1], r[2]}});
  }
  return views;
}

// Upright props beside the table turn to the camera when the level comes in: they face it, stand
// with the camera's up and are not seen from behind (which would show their picture mirrored).
TEST_F(ContentTest, PropsBesideTheTableFaceTheCameraTheLevelIsSeenFrom) {
  constexpr float MAX_DEGREES = 1.0f;
  constexpr float MAX_LEAN_DEGREES = 6.0f;
  std::shared_ptr<Levels> levels = Campaign();
  ASSERT_NE(levels, nullptr);
  const std::vector<HubView> views = HubCameraPositions();
  ASSERT_EQ(views.size(), 2u) << "the default and the right-hand camera positions";
  auto& cam = ActiveScene().CreateObject("Camera");
  cam.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
  cam.AddComponent<Engine::Camera>();
  int catheterLevelsWithStand = 0;
  for (std::size_t i = 0; i < levels->Patiens.size(); ++i) {
    const OperationsManager* level = levels->Patiens[i].Get();
    if (level == nullptr) continue;  // reported by the content rules
    std::vector<LookAtCamera*> props;
    level->GetComponentsInChildren(props, true);
    if (props.empty()) continue;
    std::vector<CatheterOperation*> catheters;
    level->GetComponentsInChildren(catheters, true);
    catheterLevelsWithStand += catheters.empty() ? 0 : 1;
    std::vector<RightHandPosition*> rightHand;
    level->GetComponentsInChildren(rightHand, true);
    for (const HubView& view : views) {
      if (view.Id == "right-hand-position" && rightHand.empty()) continue;
      cam.GetTransform().SetPosition(view.Position);
      cam.GetTransform().SetEulerAngles(view.Rotation);
      Engine::SceneObject* copy = Engine::Instantiate(level->Owner(), ActiveScene());
      ASSERT_NE(copy, nullptr);
      props.clear();
      copy->GetComponentsInChildren(props, true);
      for (const LookAtCamera* prop : props) {
        const std::string where = level->Owner().Name() + " / " + prop->Owner().Name() + " under " + view.Id;
        const Engine::Transform& t = prop->GetTransform();
        const Engine::Vec3 toCamera = glm::normalize(view.Position - t.Position());
        const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(t.Forward(), toCamera), -1.0f, 1.0f)));
        EXPECT_LT(degrees, MAX_DEGREES) << where;
        std::vector<Engine::SpriteRenderer*> pictures;
        prop->Owner().GetComponentsInChildren(pictures, true);
        ASSERT_FALSE(pictures.empty()) << where;
        const Engine::Transform& eye = cam.GetTransform();
        for (const Engine::SpriteRenderer* picture : pictures) {
          const Engine::Transform& p = picture->GetTransform();
          EXPECT_GT(glm::dot(p.Up(), eye.Up()), 0.9f) << where << ": stands with the camera's up";
          EXPECT_GT(glm::dot(p.Right(), eye.Right()), 0.9f) << where << ": reads left to right, not mirrored";
          // Off the middle of a camera that looks down, upright lines lean on screen: the picture
          // is turned in its plane so that it stands straight up there.
          const Engine::Vec2 base = OnScreen(eye, p.Position());
          const Engine::Vec2 top = OnScreen(eye, p.Position() + 0.01f * p.Up());
          const float lean = glm::degrees(std::atan2(top.x - base.x, top.y - base.y));
          EXPECT_LT(std::abs(lean), MAX_LEAN_DEGREES) << where << ": leans " << lean << " degrees on screen";
        }
      }
      Engine::SceneObject::Destroy(copy);
    }
  }
  EXPECT_GE(catheterLevelsWithStand, 3) << "drip stands stand beside the catheter patients";
}

// Problems of one rule only, as "object: detail".
std::vector<std::string> OfRule(const std::vector<LevelProblem>& problems, const std::string& rule) {
  std::vector<std::string> found;
  for (const LevelProblem& p : problems)
    if (p.Rule == rule) found.push_back(p.Object + ": " + p.Detail);
  return found;
}

TEST_F(ContentTest, ABrokenLevelNamesItsFileObjectAndRule) {
  auto blade = MakeItem("blade");
  auto scalpel = MakeInstrument("scalpel");
  auto clamp = MakeInstrument("clamp");
  auto& level = ActiveScene().CreateObject("Broken Patient").AddComponent<OperationsManager>();
  // Single gets a chain of one item and the two cuts need the same scalpel. Second Cut alone gets
  // no placement below, so each mistake can be traced to one object.
  auto& single = AddOperation(level.Owner(), "Single", {clamp});
  auto& first = AddOperation(level.Owner(), "First Cut", {blade, scalpel});
  auto& second = AddOperation(level.Owner(), "Second Cut", {blade, scalpel});
  single.Owner().AddComponent<OperationPlacement>();
  first.Owner().AddComponent<OperationPlacement>();
  BatchedStage stage;
  for (Operation* op : std::vector<Operation*>{&single, &first, &second}) stage.Stage.emplace_back(op);
  level.SetStages({stage});

  std::vector<std::string> found;
  // The last argument is the number of inventory slots. With one slot the room rule fails as well,
  // which gives four problems, and the comparison below also fixes their order.
  for (const LevelProblem& p : LevelValidator::Validate(level, "levels/Broken.json", 1)) found.push_back(p.ToString());
  EXPECT_EQ(
      found,
      (std::vector<std::string>{
          "levels/Broken.json: object 'Single': rule 'merge chain': the chain has 1 item",
          "levels/Broken.json: object 'Second Cut': rule 'unique instrument': another operation also needs 'scalpel'",
          "levels/Broken.json: object 'Second Cut': rule 'placement': no OperationPlacement: its target button has "
          "nowhere to float",
          "levels/Broken.json: object 'Broken Patient': rule 'inventory room': 'scalpel' cannot be merged in 1 slots "
          "(5 first-tier items, some never fit)",
      }));
  // Only the room problem depends on the slots, so raising them to six leaves the other three.
  EXPECT_TRUE(LevelValidator::Validate(level, "levels/Broken.json", 6).size() == 3u) << "six slots are room enough";
}

// A stage's instruments leave the inventory when its operations complete, making room for the next
// stage's items: three instruments one stage after another fit three slots, all in one stage they
// do not.
TEST_F(ContentTest, InventoryRoomCountsTheSlotsEachStageFrees) {
  std::vector<Operation*> operations;
  auto& level = ActiveScene().CreateObject("Patient").AddComponent<OperationsManager>();
  for (const char* name : {"a", "b", "c"}) {
    auto& op = AddOperation(level.Owner(), name, {MakeItem(std::string(name) + "-1"), MakeInstrument(name)});
    op.Owner().AddComponent<OperationPlacement>();
    operations.push_back(&op);
  }
  std::vector<BatchedStage> apart;
  BatchedStage together;
  for (Operation* op : operations) {
    apart.push_back({{Engine::Ref<Operation>(op)}});
    together.Stage.emplace_back(op);
  }
  level.SetStages(apart);
  EXPECT_EQ(OfRule(LevelValidator::Validate(level, "levels/Apart.json", 3), "inventory room"),
            std::vector<std::string>{});
  level.SetStages({together});
  EXPECT_EQ(
      OfRule(LevelValidator::Validate(level, "levels/Together.json", 3), "inventory room"),
      (std::vector<std::string>{"Patient: 'c' cannot be merged in 3 slots (6 first-tier items, some never fit)"}));
}

// The tablet reads the first spot its downward sweep meets: a spot wholly under another can never
// be read, nor one without a collider; spots side by side, or overlapping only in part, are fine.
TEST_F(ContentTest, AnXRaySpotTheTabletCanNeverReadIsReported) {
  auto& level = ActiveScene().CreateObject("Scan Patient").AddComponent<OperationsManager>();
  auto& scan = level.Owner().CreateChild("Scan");
  scan.AddComponent<XRayOperation>();
  struct Spot {
    const char* Name;
    Engine::Vec3 Position;
    float Size;  // 0: no collider
  };
  for (const Spot& spot : std::vector<Spot>{{"Wide", {0, 0, 0}, 0.8f},
                                            {"Under Wide", {0.1f, 0, 0.1f}, 0.3f},
                                            {"Beside", {2, 0, 0}, 0.8f},
                                            {"Half Over Beside", {2.5f, 0, 0}, 0.8f},
                                            {"Twin", {-2, 0, 0}, 0.5f},
                                            {"Twin Copy", {-2, 0, 0}, 0.5f},
                                            {"Bare", {0, 0, 2}, 0}}) {
    auto& object = scan.CreateChild(spot.Name);
    object.GetTransform().SetPosition(spot.Position);
    if (spot.Size > 0) object.AddComponent<Engine::BoxCollider>().SetSize({spot.Size, 0.1f, spot.Size});
    object.AddComponent<XRaySpot>();
  }
  EXPECT_EQ(OfRule(LevelValidator::Validate(level, "levels/Scan.json"), "x-ray spacing"),
            (std::vector<std::string>{
                "Bare: the spot has no collider: the tablet can never read it",
                "Under Wide: the spot lies under 'Wide': the tablet always reads that one first",
                "Twin Copy: the spot lies under 'Twin': the tablet always reads that one first",
            }));
}

// A stand-in level of one operation per stage, its kinds spelled one letter each: S a swipe, T a
// tap, X an x-ray scan ("STS": swipe, then tap, then swipe).
OperationsManager* MakeLevel(Engine::Scene& scene, const std::string& name, const std::string& kinds) {
  auto& level = scene.CreateObject(name).AddComponent<OperationsManager>();
  std::vector<BatchedStage> stages;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    auto& object = level.Owner().CreateChild(name + " " + std::to_string(i));
    Operation* operation = kinds[i] == 'T'   ? static_cast<Operation*>(&object.AddComponent<SimpleTapOperation>())
                           : kinds[i] == 'X' ? static_cast<Operation*>(&object.AddComponent<XRayOperation>())
                                             : &object.AddComponent<SwipeOperation>();
    stages.push_back({{Engine::Ref<Operation>(operation)}});
  }
  level.SetStages(std::move(stages));
  return &level;
}

// An x-ray shows bones through the tablet only with a film of its own (a spot's film is what the
// spot hides), and a cut drawn as the incision strip bleeds only with its beads.
TEST_F(ContentTest, AnXRayWithoutBonesOrAStripCutWithoutBeadsIsReported) {
  auto& level = ActiveScene().CreateObject("Picture Patient").AddComponent<OperationsManager>();
  auto strip = std::make_shared<Engine::Mesh>();
  strip->SetAssetIdentity("meshes/sandbox/incision-strip.mesh.json", "incision-strip");
  auto other = std::make_shared<Engine::Mesh>();
  other->SetAssetIdentity("meshes/sandbox/disc.mesh.json", "disc");
  struct Scan {
    const char* Name;
    bool Bones;
    bool SpotFilm;
  };
  for (const Scan& scan :
       std::vector<Scan>{{"Bare Scan", false, false}, {"Spot Only Scan", false, true}, {"Bones Scan", true, true}}) {
    auto& object = level.Owner().CreateChild(scan.Name);
    object.AddComponent<XRayOperation>();
    if (scan.Bones) object.CreateChild("Bones").AddComponent<XRayFilm>();
    auto& spot = object.CreateChild("Spot");
    spot.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.1f, 0.5f});
    spot.AddComponent<XRaySpot>();
    if (scan.SpotFilm) spot.CreateChild("Crack").AddComponent<XRayFilm>();
  }
  struct Cut {
    const char* Name;
    std::shared_ptr<Engine::Mesh> Mesh;
    bool Beads;
  };
  for (const Cut& cut :
       std::vector<Cut>{{"Bare Strip", strip, false}, {"Beaded Strip", strip, true}, {"Disc", other, false}}) {
    auto& object = level.Owner().CreateChild(cut.Name);
    object.AddComponent<Engine::MeshRenderer>().SetMesh(cut.Mesh);
    if (cut.Beads) object.AddComponent<IncisionBeads>();
  }
  EXPECT_EQ(OfRule(LevelValidator::Validate(level, "levels/Pictures.json"), "pictures"),
            (std::vector<std::string>{
                "Bare Scan: the x-ray has no film of bones for the tablet to show",
                "Spot Only Scan: the x-ray has no film of bones for the tablet to show",
                "Bare Strip: the cut drawn as a strip has no IncisionBeads for its blood",
            }));
}

// Neighbours in play never repeat the same operations in the same order; the list starts over
// after its last level, so the last and the first are neighbours too.
TEST_F(ContentTest, NeighbouringLevelsWithTheSameOperationsAreReported) {
  OperationsManager* cut = MakeLevel(ActiveScene(), "Cut", "S");
  OperationsManager* cutAgain = MakeLevel(ActiveScene(), "Cut Again", "S");
  OperationsManager* tapThenCut = MakeLevel(ActiveScene(), "Tap Then Cut", "TS");
  OperationsManager* cutThenTap = MakeLevel(ActiveScene(), "Cut Then Tap", "ST");
  EXPECT_EQ(LevelValidator::KindSequence(*tapThenCut),
            (std::vector<std::string>{"SimpleTapOperation", "SwipeOperation"}));

  struct Case {
    const char* Name;
    std::vector<OperationsManager*> List;
    std::vector<std::string> Expected;
  };
  const std::string again = "'Cut Again' plays the same operations as the level before it, 'Cut' (SwipeOperation)";
  const std::string round = "'Cut' plays the same operations as the level before it, 'Cut Again' (SwipeOperation)";
  for (const Case& c : std::vector<Case>{
           {"side by side", {cut, cutAgain}, {"Patiens[1]: " + again}},
           {"apart", {cut, tapThenCut, cutAgain}, {"Patiens[0]: " + round}},
           {"same kinds, other order", {tapThenCut, cutThenTap, cut}, {}},
           {"one level", {cut}, {}},
       }) {
    SCOPED_TRACE(c.Name);
    Levels levels;
    for (OperationsManager* level : c.List) levels.Patiens.emplace_back(level);
    EXPECT_EQ(OfRule(LevelValidator::Validate(levels, runtime->Service<Engine::AssetCache>(), "levels/List.json"),
                     "neighbours"),
              c.Expected);
  }
}

// The pace of the campaign: a boss (five operations or more) at every tenth level and nowhere
// else, a quiet level (two or fewer) after every hard one (four or more), and new kinds met one at
// a time and met again beside others. Each list is spelled level by level as MakeLevel reads it.
TEST_F(ContentTest, TheOrderOfTheCampaignKeepsItsPace) {
  struct Case {
    const char* Name;
    const char* Rule;
    std::vector<std::string> List;
    std::vector<std::string> Expected;
  };
  const std::vector<std::string> nine = {"S", "T", "ST", "X", "TS", "SX", "TX", "S", "T"};
  auto withTenth = [&](const std::string& tenth) {
    std::vector<std::string> list = nine;
    list.push_back(tenth);
    return list;
  };
  auto level = [](int number) { return "Level " + std::to_string(number); };
  for (const Case& c : std::vector<Case>{
           {"a boss at the tenth level", "bosses", withTenth("STXST"), {}},
           {"no boss at the tenth level",
            "bosses",
            withTenth("STXS"),
            {"Patiens[9]: level 10 is a boss's place, but 'Level 10' has 4 operations, not 5 or more"}},
           {"a boss too early",
            "bosses",
            {"S", "T", "STXST"},
            {"Patiens[2]: 'Level 3' has 5 operations, a boss's, but level 3 is no boss's place (every 10th)"}},
           {"short lists need no boss", "bosses", {"S", "T", "X"}, {}},
           {"quiet after hard, and after a boss", "quiet after hard", withTenth("STXST"), {}},
           {"busy after hard",
            "quiet after hard",
            {"S", "STXS", "STX", "T"},
            {"Patiens[2]: 'Level 3' has 3 operations after 'Level 2' with 4: a hard level is followed by one of at "
             "most 2"}},
           {"the list starts over after a hard last level",
            "quiet after hard",
            {"STX", "S", "TSXT"},
            {"Patiens[0]: 'Level 1' has 3 operations after 'Level 3' with 4: a hard level is followed by one of at "
             "most 2"}},
           {"one new kind at a time, each met again", "new kinds", {"S", "T", "ST", "X", "XS"}, {}},
           {"two new kinds at once",
            "new kinds",
            {"S", "TX", "ST", "XS"},
            {"Patiens[1]: 'Level 2' brings 2 kinds the player has not met at once (SimpleTapOperation, "
             "XRayOperation): one at a time"}},
           {"a new kind in a busy level",
            "new kinds",
            {"S", "T", "STX", "XS"},
            {"Patiens[2]: 'Level 3' brings XRayOperation in among 3 operations: a new kind first comes in a quiet "
             "level"}},
           {"a kind never met again beside another",
            "new kinds",
            {"S", "T", "X", "ST", "X"},
            {"Patiens[2]: 'XRayOperation' first met in 'Level 3' never comes back beside another kind"}},
       }) {
    SCOPED_TRACE(c.Name);
    Levels levels;
    for (std::size_t i = 0; i < c.List.size(); ++i)
      levels.Patiens.emplace_back(MakeLevel(ActiveScene(), level(static_cast<int>(i) + 1), c.List[i]));
    EXPECT_EQ(
        OfRule(LevelValidator::Validate(levels, runtime->Service<Engine::AssetCache>(), "levels/List.json"), c.Rule),
        c.Expected);
  }
  EXPECT_TRUE(LevelValidator::IsBoss(*MakeLevel(ActiveScene(), "Boss", "SSTTX")));
  EXPECT_FALSE(LevelValidator::IsBoss(*MakeLevel(ActiveScene(), "Hard", "SSTT")));
}

// Each first-time how-to of the hub names a kind the campaign plays (a misspelt kind would never
// open) and a window that loads; the simple tap has one like the other kinds.
TEST_F(ContentTest, TheHubsFirstTimeTutorialsNameKindsOfTheCampaignAndWindowsThatLoad) {
  std::shared_ptr<Levels> levels = Campaign();
  ASSERT_NE(levels, nullptr);
  std::set<std::string> kinds;
  std::vector<Operation*> operations;
  for (const auto& entry : levels->Patiens) {
    operations.clear();
    if (const OperationsManager* level = entry.Get()) level->GetComponentsInChildren(operations, true);
    for (const Operation* operation : operations) kinds.emplace(operation->KindName());
  }
  const auto hubFile = Engine::Files::ReadAll(SCRUBIN_SOURCE_DIR "/assets/scenes/GameHub.json");
  ASSERT_TRUE(hubFile.has_value());
  const nlohmann::json scene = nlohmann::json::parse(*hubFile);
  std::vector<std::pair<std::string, std::string>> tutorials;  // kind, window
  for (const auto& object : scene.at("objects"))
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "FirstTimeTutorials")
        for (const auto& tutorial : component.at("_tutorials"))
          tutorials.emplace_back(tutorial.value("Kind", ""), tutorial.value("Window", ""));
  ASSERT_FALSE(tutorials.empty());
  bool tap = false;
  for (const auto& [kind, window] : tutorials) {
    EXPECT_EQ(kinds.count(kind), 1u) << kind << " is played by no level";
    EXPECT_NE(runtime->Service<Engine::AssetCache>().Load<DarirUreDuvideder::UserInterfaceManager::WindowData>(window),
              nullptr)
        << window;
    tap = tap || kind == "SimpleTapOperation";
  }
  EXPECT_TRUE(tap) << "the simple tap opens with its how-to";
}

// The campaign's last rule: the scripted player completes every level, from a fresh data folder.
TEST(CampaignRunTest, TheScriptedPlayerCompletesEveryLevel) {
  RegisterGameAndEngineTypes();
  Engine::Testing::TempDir dir;
  const auto list =
      nlohmann::json::parse(Engine::Files::ReadAll(SCRUBIN_SOURCE_DIR "/assets/levels/Levels.json").value_or("{}"));
  const std::size_t count = list.value("Patiens", nlohmann::json::array()).size();
  ASSERT_GT(count, 0u);
  const App::ParseResult parsed =
      App::ParseCommandLine({"--headless", "--autoplay", "--levels", std::to_string(count), "--data-dir", dir.Path()});
  ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
  testing::internal::CaptureStdout();
  const int status = App::Run(parsed.Values);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("level " + std::to_string(count) + " completed"), std::string::npos) << out;
}

}  // namespace
}  // namespace GameTesting
