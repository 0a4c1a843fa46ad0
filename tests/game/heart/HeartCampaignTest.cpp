// The heart level template, played through the whole game as a campaign of its own:
// an assets folder that links to the real one except for the level list.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Registration.h"
#include "game/inventory/UIInput.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Links every entry of the real assets folder into `root`, except the level list, which names
// only `templates`.
void MakeCampaign(const fs::path& root, const std::vector<std::string>& templates) {
  // The links store this path as their target, and a relative target would be resolved from the
  // link's own folder, so SCRUBIN_SOURCE_DIR has to be absolute.
  const fs::path real = fs::path(SCRUBIN_SOURCE_DIR) / "assets";
  // The levels folder is a real directory, not a link: a list written through a linked folder
  // would land in the real assets.
  fs::create_directories(root / "levels");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  // Leaving out Levels.json matters for the write below: opening a link to it would truncate the
  // real list.
  for (const auto& entry : fs::directory_iterator(real / "levels"))
    if (entry.path().filename() != "Levels.json")
      fs::create_symlink(entry.path(), root / "levels" / entry.path().filename());
  std::ofstream list(root / "levels" / "Levels.json");
  list << R"({"type": "Levels", "Patiens": [)";
  // The names go in unescaped, so they must hold no quotes or backslashes. Two templates a and b
  // give "a", "b".
  for (std::size_t i = 0; i < templates.size(); ++i) list << (i > 0 ? ", " : "") << '"' << templates[i] << '"';
  list << "]}\n";
}

// Reduces the game's output to comparable lines: empty lines go, and a line that starts with
// "level " is cut at its first colon, so "level 1 completed: x" becomes "level 1 completed".
// Without a colon, find gives npos and the line stays whole.
std::vector<std::string> ReportLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("level ", 0) == 0) line = line.substr(0, line.find(':'));
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(HeartCampaignTest, TheHeartLevelScansThenShocksThroughTheGame) {
  App::RegisterAllTypes();
  Engine::Testing::TempDir assets;
  Engine::Testing::TempDir data;
  MakeCampaign(assets.Path(), {"levels/Heart01.json"});
  // The variable is set for the whole process, so it is in place before the game runs and removed
  // right after.
  ASSERT_EQ(setenv("SCRUBIN_ASSETS", assets.Path().c_str(), 1), 0);
  const App::ParseResult parsed =
      App::ParseCommandLine({"--headless", "--autoplay", "--levels", "1", "--data-dir", data.Path()});
  ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
  testing::internal::CaptureStdout();
  const int status = App::Run(parsed.Values);
  const std::string out = testing::internal::GetCapturedStdout();
  unsetenv("SCRUBIN_ASSETS");
  UIInput::ResetEvents();
  EXPECT_EQ(status, 0) << out;
  // The whole list is compared, so a missing, extra or reordered line fails the test, and the scan
  // has to be reported before the shock.
  EXPECT_EQ(ReportLines(out),
            (std::vector<std::string>{"completed HeartRhythmOperation 'Heart Scan'",
                                      "completed CircularMovementOperation 'Shock'", "level 1 completed"}))
      << out;
}

}  // namespace
