// The heart level template, played through the whole game as a campaign of its own.
#include "tests/common/CampaignRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HeartCampaignTest, TheHeartLevelScansThenShocksThroughTheGame) {
  const Engine::Testing::RunResult run = Engine::Testing::PlayCampaign({"levels/Heart01.json"}, 1);
  EXPECT_EQ(run.Status, 0) << run.Out;
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"completed HeartRhythmOperation 'Heart Scan'",
                                                   "completed CircularMovementOperation 'Shock'", "level 1 completed"}))
      << run.Out;
}

}  // namespace
