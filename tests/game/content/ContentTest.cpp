#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/authoring/AssetCache.h"
#include "engine/core/Files.h"

#include <nlohmann/json.hpp>
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/LevelValidator.h"
#include "game/flow/OperationPositions.h"
#include "game/operations/OperationPlacement.h"
#include "game/operations/stroke/SwipeOperation.h"
#include "game/operations/tap/TapOperation.h"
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

TEST_F(ContentTest, ABrokenLevelNamesItsFileObjectAndRule) {
  auto blade = MakeItem("blade");
  auto scalpel = MakeInstrument("scalpel");
  auto clamp = MakeInstrument("clamp");
  auto& level = ActiveScene().CreateObject("Broken Patient").AddComponent<OperationsManager>();
  auto& single = AddOperation(level.Owner(), "Single", {clamp});
  auto& first = AddOperation(level.Owner(), "First Cut", {blade, scalpel});
  auto& second = AddOperation(level.Owner(), "Second Cut", {blade, scalpel});
  single.Owner().AddComponent<OperationPlacement>();
  first.Owner().AddComponent<OperationPlacement>();
  BatchedStage stage;
  for (Operation* op : std::vector<Operation*>{&single, &first, &second}) stage.Stage.emplace_back(op);
  level.SetStages({stage});

  std::vector<std::string> found;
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
  EXPECT_TRUE(LevelValidator::Validate(level, "levels/Broken.json", 6).size() == 3u) << "six slots are room enough";
}

// Problems of one rule only, as "object: detail".
std::vector<std::string> OfRule(const std::vector<LevelProblem>& problems, const std::string& rule) {
  std::vector<std::string> found;
  for (const LevelProblem& p : problems)
    if (p.Rule == rule) found.push_back(p.Object + ": " + p.Detail);
  return found;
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

// Neighbours in play never repeat the same operations in the same order; the list starts over
// after its last level, so the last and the first are neighbours too.
TEST_F(ContentTest, NeighbouringLevelsWithTheSameOperationsAreReported) {
  auto blade = MakeItem("blade");
  auto makeLevel = [&](const std::string& name, const std::vector<bool>& taps) -> OperationsManager* {
    auto& level = ActiveScene().CreateObject(name).AddComponent<OperationsManager>();
    std::vector<BatchedStage> stages;
    for (std::size_t i = 0; i < taps.size(); ++i) {
      auto& object = level.Owner().CreateChild(name + " " + std::to_string(i));
      Operation* operation = taps[i] ? static_cast<Operation*>(&object.AddComponent<SimpleTapOperation>())
                                     : &object.AddComponent<SwipeOperation>();
      stages.push_back({{Engine::Ref<Operation>(operation)}});
    }
    level.SetStages(std::move(stages));
    return &level;
  };
  OperationsManager* cut = makeLevel("Cut", {false});
  OperationsManager* cutAgain = makeLevel("Cut Again", {false});
  OperationsManager* tapThenCut = makeLevel("Tap Then Cut", {true, false});
  OperationsManager* cutThenTap = makeLevel("Cut Then Tap", {false, true});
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
