// The catheter and saw level templates, played through the whole game as a campaign of their own.
#include "tests/common/CampaignRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CampaignTemplatesTest, TheCatheterAndSawLevelsPlayThroughTheGame) {
  const Engine::Testing::RunResult run =
      Engine::Testing::PlayCampaign({"levels/Catheter01.json", "levels/Saw01.json"}, 2);
  EXPECT_EQ(run.Status, 0) << run.Out;
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"completed ScalpelOperation 'Access Incision'",
                                                   "completed CatheterOperation 'Vein Catheter'", "level 1 completed",
                                                   "completed SawOperation 'Forearm Cast'", "level 2 completed"}));
}

}  // namespace
