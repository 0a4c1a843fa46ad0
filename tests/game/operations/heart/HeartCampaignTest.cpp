// The heart level template, played through the whole game as a campaign of its own:
// an assets folder that links to the real one except for the level list.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "game/GameTypes.h"
#include "game/input/UIInput.h"
#include "tests/common/CampaignRun.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Engine::Testing::MakeCampaign;
using Engine::Testing::ReportLines;

TEST(HeartCampaignTest, TheHeartLevelScansThenShocksThroughTheGame) {
  RegisterGameAndEngineTypes();
  Engine::Testing::TempDir assets;
  Engine::Testing::TempDir data;
  MakeCampaign(assets.Path(), {"levels/Heart01.json"});
  ASSERT_EQ(setenv("SCRUBIN_ASSETS", assets.Path().c_str(), 1), 0);
  const App::ParseResult parsed =
      App::ParseCommandLine({"--headless", "--autoplay", "--levels", "1", "--data-dir", data.Path()});
  ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
  testing::internal::CaptureStdout();
  const int status = App::Run(parsed.Values);
  const std::string out = testing::internal::GetCapturedStdout();
  unsetenv("SCRUBIN_ASSETS");
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(ReportLines(out),
            (std::vector<std::string>{"completed HeartRhythmOperation 'Heart Scan'",
                                      "completed CircularMovementOperation 'Shock'", "level 1 completed"}))
      << out;
}

}  // namespace
