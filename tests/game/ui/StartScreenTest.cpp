// The start screen of every level shows the patient alone: nothing of a stage that has not begun
// (a hint hand, what a swipe draws, the tweezers' tray) is drawn before the player presses START.
#include "engine/authoring/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/input/UIInput.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/stroke/HintedSwipeOperation.h"
#include "game/operations/tweezers/TweezersTable.h"
#include "game/save/GameSaver.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The campaign's length (assets/levels/Levels.json).
constexpr int LEVELS = 41;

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
  GameSaver::Save().LevelProgress.LevelIndex = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Levels, StartScreenTest, ::testing::Range(0, LEVELS),
                         [](const ::testing::TestParamInfo<int>& level) {
                           return "Level" + std::to_string(level.param + 1);
                         });

}  // namespace
