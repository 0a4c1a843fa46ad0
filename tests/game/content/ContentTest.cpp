#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/authoring/AssetCache.h"
#include "engine/core/Files.h"

#include <nlohmann/json.hpp>
#include "game/flow/LevelValidator.h"
#include "game/operations/OperationPlacement.h"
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
  EXPECT_GE(levelsOfKind.size(), 13u) << "every kind the campaign teaches";
  for (const auto& [kind, found] : levelsOfKind) EXPECT_GE(found.size(), 3u) << kind;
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
