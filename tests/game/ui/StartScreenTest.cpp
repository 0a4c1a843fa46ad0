// The start screen of every level shows the patient alone: nothing of a stage that has not begun
// (a hint hand, what a swipe draws, the tweezers' tray) is drawn before the player presses START.
// And a target button floats beside the shard or spot it is about, never on it (a press on the
// button would otherwise land the instrument on the spot before the player moved it there).
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/input/UIInput.h"
#include "game/operations/OperationPlacement.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/heart/ScanTarget.h"
#include "game/operations/stroke/HintedSwipeOperation.h"
#include "game/operations/tweezers/TweezersTable.h"
#include "game/operations/xray/XRaySpot.h"
#include "game/save/GameSaver.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The campaign's length, read from its list (assets/levels/Levels.json) when the tests register.
int CampaignLength() {
  const auto list =
      nlohmann::json::parse(Engine::Files::ReadAll(SCRUBIN_SOURCE_DIR "/assets/levels/Levels.json").value_or("{}"));
  return static_cast<int>(list.value("Patiens", nlohmann::json::array()).size());
}

// Names of the sprites drawn under `object` (itself included).
std::vector<std::string> DrawnSprites(const Engine::SceneObject& object) {
  std::vector<Engine::SpriteRenderer*> sprites;
  object.GetComponentsInChildren(sprites, true);
  std::vector<std::string> drawn;
  for (const Engine::SpriteRenderer* sprite : sprites)
    if (sprite->Owner().ActiveInHierarchy() && sprite->Enabled()) drawn.push_back(sprite->Owner().Name());
  return drawn;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

class StartScreenTest : public Engine::Testing::RuntimeTest, public ::testing::WithParamInterface<int> {
 protected:
  StartScreenTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
  }

  Engine::Testing::TempDir dir;
};

TEST_P(StartScreenTest, ShowsNothingOfAStageThatHasNotBegun) {
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = GetParam();
  Engine::InstallSceneLoader(*runtime);
  (void)runtime->Service<Engine::Di::ProjectContext>();
  ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
  Frames(3);
  std::vector<OperationsManager*> levels;
  Engine::SceneManager::FindAll(levels);
  ASSERT_EQ(levels.size(), 1u) << "one patient on the table";

  std::vector<Operation*> operations;
  levels.front()->Owner().GetComponentsInChildren(operations, true);
  ASSERT_FALSE(operations.empty());
  for (Operation* operation : operations) {
    if (IdleHint* hint = operation->Hint(); hint != nullptr && hint->Hand() != nullptr) {
      EXPECT_EQ(Join(DrawnSprites(hint->Hand()->Owner())), "") << operation->Name() << "'s hint hand";
    }
    if (auto* swipe = dynamic_cast<HintedSwipeOperation*>(operation); swipe != nullptr && swipe->Anim) {
      EXPECT_EQ(Join(DrawnSprites(swipe->Anim->Owner())), "") << operation->Name() << "'s drawing";
    }
  }
  std::vector<TweezersTable*> trays;
  levels.front()->Owner().GetComponentsInChildren(trays, true);
  for (const TweezersTable* tray : trays) EXPECT_EQ(Join(DrawnSprites(tray->Owner())), "") << "the tray";
}

TEST_P(StartScreenTest, TargetButtonsFloatBesideTheShardsAndSpots) {
  GameSaver::Of(*runtime).Save().LevelProgress.LevelIndex = GetParam();
  Engine::InstallSceneLoader(*runtime);
  (void)runtime->Service<Engine::Di::ProjectContext>();
  ASSERT_TRUE(runtime->LoadSceneNow("GameHub"));
  std::vector<OperationsManager*> levels;
  Engine::SceneManager::FindAll(levels);
  ASSERT_EQ(levels.size(), 1u);
  const Engine::SceneObject& patient = levels.front()->Owner();
  // Shards are sphere colliders; spots are x-ray spots and heart scan targets.
  std::vector<const Engine::Transform*> marks;
  std::vector<Engine::SphereCollider*> shards;
  std::vector<XRaySpot*> xraySpots;
  std::vector<ScanTarget*> heartSpots;
  patient.GetComponentsInChildren(shards, true);
  patient.GetComponentsInChildren(xraySpots, true);
  patient.GetComponentsInChildren(heartSpots, true);
  marks.reserve(shards.size() + xraySpots.size() + heartSpots.size());
  for (const auto* c : shards) marks.push_back(&c->GetTransform());
  for (const auto* c : xraySpots) marks.push_back(&c->GetTransform());
  for (const auto* c : heartSpots) marks.push_back(&c->GetTransform());

  std::vector<OperationPlacement*> placements;
  patient.GetComponentsInChildren(placements, true);
  for (const OperationPlacement* placement : placements) {
    const Engine::Vec3 button = placement->PlacementTransform().Position();
    for (const Engine::Transform* mark : marks) {
      const Engine::Vec3 d = mark->Position() - button;
      // About a button's radius and a shard's on the table, in world units.
      EXPECT_GE(std::hypot(d.x, d.z), 0.55f) << placement->Name() << "'s button sits on " << mark->Owner().Name();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StartScreenTest, ::testing::Range(0, CampaignLength()),
                         [](const ::testing::TestParamInfo<int>& level) {
                           return "Level" + std::to_string(level.param + 1);
                         });

}  // namespace
