// The catheter and saw level templates, played through the whole game as a campaign of their own:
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

TEST(CampaignTemplatesTest, TheCatheterAndSawLevelsPlayThroughTheGame) {
  RegisterGameAndEngineTypes();
  Engine::Testing::TempDir assets;
  Engine::Testing::TempDir data;
  MakeCampaign(assets.Path(), {"levels/Catheter01.json", "levels/Saw01.json"});
  ASSERT_EQ(setenv("SCRUBIN_ASSETS", assets.Path().c_str(), 1), 0);
  const App::ParseResult parsed =
      App::ParseCommandLine({"--headless", "--autoplay", "--levels", "2", "--data-dir", data.Path()});
  ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
  testing::internal::CaptureStdout();
  const int status = App::Run(parsed.Values);
  const std::string out = testing::internal::GetCapturedStdout();
  unsetenv("SCRUBIN_ASSETS");
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(ReportLines(out),
            (std::vector<std::string>{"completed ScalpelOperation 'Access Incision'",
                                      "completed CatheterOperation 'Vein Catheter'", "level 1 completed",
                                      "completed SawOperation 'Forearm Cast'", "level 2 completed"}));
}

}  // namespace
