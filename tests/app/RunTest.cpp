// The executable's runs end to end, through App::Run with the real assets: how each kind of run
// ends, what it writes and which status it returns.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/input/UIInput.h"
#include "tests/common/CampaignRun.h"
#include "tests/common/SaveFile.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Testing::TempDir;

App::Options Parse(const std::vector<std::string>& args) {
  App::ParseResult parsed = App::ParseCommandLine(args);
  EXPECT_EQ(parsed.Error, "");
  return parsed.Values;
}

using Engine::Testing::RunGame;
using Engine::Testing::RunResult;

std::optional<Engine::Texture> ReadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Engine::Texture decoded;
  if (!decoded.DecodePng(bytes)) return std::nullopt;
  return decoded;
}

// Clears the variables that point SDL at a display for the life of the object.
class NoDisplay {
 public:
  NoDisplay() {
    for (const char* name : NAMES) {
      const char* value = std::getenv(name);
      _saved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~NoDisplay() {
    for (std::size_t i = 0; i < std::size(NAMES); ++i)
      if (_saved[i]) setenv(NAMES[i], _saved[i]->c_str(), 1);
  }
  NoDisplay(const NoDisplay&) = delete;
  NoDisplay& operator=(const NoDisplay&) = delete;

 private:
  static constexpr const char* NAMES[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::vector<std::optional<std::string>> _saved;
};

const std::string SANDBOX_LINES =
    "completed ScalpelOperation 'Incision A'\ncompleted ShaderScalpelOperation 'Incision B'\n";

TEST(RunTest, AScreenshotWithAutoplayIsTheLastFrameEvenWhenThePlayerFinishesFirst) {
  TempDir dir;
  const std::string shot = dir.Path() + "/end.png";
  // Far more frames than the sandbox needs: the player ends the run, and the frame it ended on is
  // the picture.
  RunResult r = RunGame(Parse({"--screenshot", shot, "--frames", "100000", "--autoplay", "--scene", "sandbox/Scalpel",
                               "--window", "270x480", "--data-dir", dir.Path()}));
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, SANDBOX_LINES);
  std::optional<Engine::Texture> picture = ReadPng(shot);
  ASSERT_TRUE(picture.has_value()) << "no PNG at " << shot;
  EXPECT_EQ(picture->Width(), 270);
  EXPECT_EQ(picture->Height(), 480);
}

TEST(RunTest, AScreenshotThatCannotBeWrittenHasItsOwnStatus) {
  TempDir dir;
  RunResult r = RunGame(Parse({"--screenshot", dir.Path() + "/missing-folder/x.png", "--frames", "2", "--scene",
                               "sandbox/Scalpel", "--window", "128x128", "--data-dir", dir.Path()}));
  EXPECT_EQ(r.Status, App::EXIT_SCREENSHOT_FAILED);
  EXPECT_NE(r.Status, App::EXIT_AUTOPLAY_UNFINISHED);
}

TEST(RunTest, AnUnknownSceneListsTheScenesThereAre) {
  TempDir dir;
  RunResult r = RunGame(Parse({"--headless", "--frames", "1", "--scene", "sandbox/Scapel", "--data-dir", dir.Path()}));
  EXPECT_EQ(r.Status, App::EXIT_BAD_ARGUMENTS);
  EXPECT_TRUE(r.LogContains("there is no scene 'sandbox/Scapel'", Engine::LogLevel::Error));
  EXPECT_TRUE(r.LogContains("sandbox/Scalpel", Engine::LogLevel::Error));
  EXPECT_TRUE(r.LogContains("Showcase", Engine::LogLevel::Error));
}

TEST(RunTest, TheScenesAreTheJsonFilesUnderScenesWithoutTheBuildList) {
  TempDir dir;
  ASSERT_TRUE(Engine::Files::CreateDirectories(dir.Path() + "/scenes/levels"));
  for (const char* file :
       {"/scenes/B.json", "/scenes/A.json", "/scenes/BuildList.json", "/scenes/levels/L1.json", "/scenes/notes.txt"}) {
    std::ofstream(dir.Path() + file) << "{}";
  }
  EXPECT_EQ(App::AvailableScenes(dir.Path()), (std::vector<std::string>{"A", "B", "levels/L1"}));
  EXPECT_TRUE(App::AvailableScenes(dir.Path() + "/nowhere").empty());
}

TEST(RunTest, AskingForAWindowWithoutADisplayPlaysTheScriptedDemoAndExitsZero) {
  TempDir dir;
  NoDisplay noDisplay;
  RunResult r = RunGame(Parse({"--scene", "sandbox/Scalpel", "--data-dir", dir.Path()}));
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, SANDBOX_LINES) << "one line per completed piece of work";
  EXPECT_TRUE(r.LogContains("Headless demo", Engine::LogLevel::Info));
}

TEST(RunTest, WithoutADisplayAPlainRunPlaysThreeLevelsOfTheGameOneLinePerLevel) {
  TempDir dir;
  NoDisplay noDisplay;
  RunResult r = RunGame(Parse({"--data-dir", dir.Path()}));
  EXPECT_EQ(r.Status, 0);
  std::vector<std::string> levelLines;
  for (std::size_t start = 0, end; (end = r.Out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = r.Out.substr(start, end - start);
    if (line.rfind("level ", 0) == 0) levelLines.push_back(line);
  }
  ASSERT_EQ(levelLines.size(), static_cast<std::size_t>(App::DEMO_LEVELS)) << r.Out;
  for (int i = 0; i < App::DEMO_LEVELS; ++i)
    EXPECT_EQ(levelLines[static_cast<std::size_t>(i)].rfind("level " + std::to_string(i + 1) + " completed", 0), 0u)
        << levelLines[static_cast<std::size_t>(i)];
}

// The demo is no play of the player's: without --data-dir it plays in a fresh folder of its own,
// says where, and leaves the player's data folder untouched.
TEST(RunTest, TheDemoWithoutADisplayPlaysInAFreshFolderAndLeavesThePlayersSavesAlone) {
  TempDir home;
  NoDisplay noDisplay;
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string previous = saved != nullptr ? saved : "";
  ASSERT_EQ(setenv("XDG_DATA_HOME", home.Path().c_str(), 1), 0);
  RunResult r = RunGame(Parse({"--scene", "sandbox/Scalpel"}));
  if (saved != nullptr) {
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, SANDBOX_LINES);
  EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "the player's data folder was written";
  std::string folder;
  for (const auto& e : r.Log) {
    const std::size_t at = e.Text.find("saving in '");
    if (at != std::string::npos) folder = e.Text.substr(at + 11, e.Text.find('\'', at + 11) - at - 11);
  }
  ASSERT_FALSE(folder.empty()) << "the run says where it saves";
  EXPECT_NE(folder.find("scrubin-demo-"), std::string::npos) << folder;
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the demo's folder is removed after the run";
}

// Broken campaign data (a level list naming a level that is not there) ends the run at boot with
// the status of a scene that does not load, the missing file named, instead of a blank screen
// the scripted player gives up on.
TEST(RunTest, BrokenCampaignDataFailsAtBootWithTheFileNamed) {
  const RunResult r = Engine::Testing::PlayCampaign({"levels/Level01.json", "levels/Missing.json"}, 2);
  EXPECT_EQ(r.Status, App::EXIT_BAD_ARGUMENTS);
  EXPECT_TRUE(r.LogContains("The game cannot go on", Engine::LogLevel::Error));
  EXPECT_TRUE(r.LogContains("levels/Missing.json", Engine::LogLevel::Error));
  EXPECT_FALSE(r.LogContains("gave up", Engine::LogLevel::Error)) << "the run ended at boot";
}

TEST(RunTest, AskingForAWindowWithoutADisplayKeepsAnExplicitFrameCount) {
  TempDir dir;
  NoDisplay noDisplay;
  RunResult r = RunGame(Parse({"--scene", "sandbox/Scalpel", "--frames", "3", "--data-dir", dir.Path()}));
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, "") << "no scripted player was asked for";
  EXPECT_FALSE(r.LogContains("Headless demo", Engine::LogLevel::Info));
}

// Asked for more levels than the campaign holds, a run plays the campaign again from its first
// level, the numbers counting on, says so in the log, and ends with status 0 after the levels
// asked for.
TEST(RunTest, MoreLevelsThanTheCampaignHasPlayItAgainAndSaySo) {
  const RunResult r = Engine::Testing::PlayCampaign({"levels/Level01.json", "levels/Level02.json"}, 3);
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Lines(),
            (std::vector<std::string>{"completed ScalpelOperation 'Appendix Incision'", "level 1 completed",
                                      "completed ShaderScalpelOperation 'Chest Incision'", "level 2 completed",
                                      "completed ScalpelOperation 'Appendix Incision'", "level 3 completed"}));
  EXPECT_TRUE(r.LogContains("level 3 is the campaign's level 1 again", Engine::LogLevel::Info));
  EXPECT_FALSE(r.LogContains("level 2 is the campaign's", Engine::LogLevel::Info));
}

}  // namespace

namespace {

// The sandbox and the game hub (table, torso and drape art) off screen at a phone's full
// resolution look like the same scenes at half that size: sampled on a grid, the pictures agree
// nearly everywhere (edges differ by a pixel or so). Large textured triangles once came out
// shifted, doubled or notched there.
TEST(RunPixelTest, ScenesAt1080x1920MatchTheirPicturesAtHalfTheSize) {
  for (const char* scene : {"sandbox/Scalpel", "GameHub"}) {
    SCOPED_TRACE(scene);
    TempDir dir;
    const std::string small = dir.Path() + "/small.png", large = dir.Path() + "/large.png";
    for (const auto& [file, size] :
         {std::pair{small, std::string("540x960")}, std::pair{large, std::string("1080x1920")}}) {
      RunResult r = RunGame(Parse({"--screenshot", file, "--frames", "3", "--scene", scene, "--window", size, "--seed",
                                   "1", "--data-dir", dir.Path()}));
      ASSERT_EQ(r.Status, 0) << size;
    }
    std::optional<Engine::Texture> a = ReadPng(small), b = ReadPng(large);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->Width(), 2 * a->Width());
    int samples = 0, different = 0;
    for (int y = 2; y < a->Height() - 2; y += 6) {
      for (int x = 2; x < a->Width() - 2; x += 6) {
        const Engine::Color p = a->GetPixel(x, y), q = b->GetPixel(2 * x + 1, 2 * y + 1);
        ++samples;
        if (std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B) > 0.15f) ++different;
      }
    }
    EXPECT_LT(different, samples / 100) << different << " of " << samples << " samples differ";
  }
}

}  // namespace

namespace {

// How often the loop tutorial began in a data folder's trace.
int LoopTutorialBegins(const std::string& dataDir) {
  std::ifstream in(dataDir + "/analytics.jsonl");
  std::string line;
  int begins = 0;
  while (std::getline(in, line))
    begins += line.find(R"("event":"tutorial","status":"begin","name":"Loop")") != std::string::npos ? 1 : 0;
  return begins;
}

void WriteSave(const std::string& dataDir, const std::string& json) {
  std::filesystem::create_directories(dataDir + "/Prog");
  std::ofstream(dataDir + "/Prog/SData.json") << json;
}

TEST(FirstTimeTutorialTest, TheLoopTutorialRunsOnTheFirstLevelOnceAndNotAgainAfterARestart) {
  TempDir dir;
  const std::string data = dir.Path() + "/data";
  RunResult first = RunGame(Parse({"--headless", "--autoplay", "--levels", "1", "--data-dir", data}));
  ASSERT_EQ(first.Status, 0);
  EXPECT_EQ(LoopTutorialBegins(data), 1);
  const std::string save = Engine::Testing::ReadSaveText(data + "/Prog/SData.json");
  ASSERT_NE(save.find(R"("TutorialsDone":["Loop"])"), std::string::npos) << save;

  // Level 1 again (the index set back), with the tutorial done: it stays away.
  WriteSave(data, R"({"LevelProgress":{"LevelIndex":0},"TutorialsDone":["Loop"]})");
  ASSERT_EQ(RunGame(Parse({"--headless", "--autoplay", "--levels", "1", "--data-dir", data})).Status, 0);
  EXPECT_EQ(LoopTutorialBegins(data), 1);

  // A save from before tutorials existed, on level 1: the player has not seen it.
  WriteSave(data, R"({"LevelProgress":{"LevelIndex":0}})");
  ASSERT_EQ(RunGame(Parse({"--headless", "--autoplay", "--levels", "1", "--data-dir", data})).Status, 0);
  EXPECT_EQ(LoopTutorialBegins(data), 2);
}

}  // namespace
