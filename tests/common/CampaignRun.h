#pragma once
// Playing level templates through the whole game: an assets folder that links to the real one
// except for the level list, a headless run of the scripted player over it, and the report lines
// the player prints. The tests that include it link the executable's library (app/).

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Engine::Testing {

// Links every entry of the real assets folder into `root`, except the level list, which names
// only `templates`.
inline void MakeCampaign(const std::filesystem::path& root, const std::vector<std::string>& templates) {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(SCRUBIN_SOURCE_DIR) / "assets";
  fs::create_directories(root / "levels");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(real / "levels"))
    if (entry.path().filename() != "Levels.json")
      fs::create_symlink(entry.path(), root / "levels" / entry.path().filename());
  std::ofstream list(root / "levels" / "Levels.json");
  list << R"({"type": "Levels", "Patiens": [)";
  for (std::size_t i = 0; i < templates.size(); ++i) list << (i > 0 ? ", " : "") << '"' << templates[i] << '"';
  list << "]}\n";
}

// The non-empty lines of the scripted player's output, a level line cut to "level N completed".
inline std::vector<std::string> ReportLines(const std::string& out) {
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

// What one run of the game returned: its exit status, its standard output and its log.
struct RunResult {
  int Status = -1;
  std::string Out;
  std::vector<Engine::LogEntry> Log;

  // The scripted player's report lines (see ReportLines).
  [[nodiscard]] std::vector<std::string> Lines() const { return ReportLines(Out); }
  [[nodiscard]] bool LogContains(const std::string& text, Engine::LogLevel level) const {
    for (const auto& e : Log)
      if (e.Level == level && e.Text.find(text) != std::string::npos) return true;
    return false;
  }
};

// Runs the game with these options, the log captured and standard output kept.
inline RunResult RunGame(const App::Options& options) {
  RunResult result;
  Engine::LogCapture capture;
  testing::internal::CaptureStdout();
  result.Status = App::Run(options);
  result.Out = testing::internal::GetCapturedStdout();
  result.Log = capture.Entries;
  return result;
}

// Plays `levels` levels of a campaign that lists only `templates` (see MakeCampaign), headless with
// the scripted player, from an empty data folder, as `scrubin --headless --autoplay --levels N`
// would. The log is captured, so errors the run logs are the caller's to check.
inline RunResult PlayCampaign(const std::vector<std::string>& templates, int levels) {
  RegisterGameAndEngineTypes();
  TempDir assets;
  TempDir data;
  MakeCampaign(assets.Path(), templates);
  const App::ParseResult parsed = App::ParseCommandLine(
      {"--headless", "--autoplay", "--levels", std::to_string(levels), "--data-dir", data.Path()});
  EXPECT_TRUE(parsed.Error.empty()) << parsed.Error;
  if (!parsed.Error.empty()) return {};
  EXPECT_EQ(setenv("SCRUBIN_ASSETS", assets.Path().c_str(), 1), 0);
  RunResult result = RunGame(parsed.Values);
  unsetenv("SCRUBIN_ASSETS");
  return result;
}

}  // namespace Engine::Testing
