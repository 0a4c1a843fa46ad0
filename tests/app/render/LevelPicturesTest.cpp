// No level shows a missing picture: each level of the campaign, started off screen from a fresh
// data folder, is drawn once the patient is on the table with its inventory and target buttons,
// and the frame must hold no checkerboard, the picture library no placeholder, the log no error.
// Set SCRUBIN_LEVEL_PICTURES_DIR to keep each level's frame as a PNG for a look.
#include "engine/core/Files.h"
#include "engine/render/Texture.h"
#include "tests/app/render/LevelPictures.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::Testing::LevelFrame;

const std::string ASSETS = SCRUBIN_SOURCE_DIR "/assets";

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

void KeepFrame(const LevelFrame& frame, int number) {
  const char* keep = std::getenv("SCRUBIN_LEVEL_PICTURES_DIR");
  if (keep == nullptr || frame.Rgba.empty()) return;
  const std::string name = std::string(keep) + "/level-" + (number < 10 ? "0" : "") + std::to_string(number) + ".png";
  EXPECT_TRUE(Engine::Texture::SavePng(name, frame.Rgba, frame.Width, frame.Height)) << name;
}

// The name the template's root object gives the patient.
std::string PatientName(const std::string& levelPath) {
  std::ifstream file(ASSETS + "/" + levelPath);
  const nlohmann::json level = nlohmann::json::parse(file, nullptr, false);
  if (!level.is_object() || !level.contains("objects")) return {};
  for (const auto& object : level["objects"])
    if (!object.contains("parent") && object.contains("name") && object["name"].is_string())
      return object["name"].get<std::string>();
  return {};
}

TEST(LevelPicturesTest, EveryLevelOfTheCampaignShowsAllItsPictures) {
  const std::vector<std::string> levels = Engine::Testing::CampaignLevels(ASSETS);
  ASSERT_FALSE(levels.empty());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const LevelFrame frame = Engine::Testing::ShowLevel(ASSETS, static_cast<int>(i));
    KeepFrame(frame, number);
    const std::vector<std::string> problems = Engine::Testing::PictureProblems(frame);
    EXPECT_TRUE(problems.empty()) << "level " << number << " (" << levels[i] << "):" << Join(problems);
    // The save put the game at this level, not at the first one.
    EXPECT_EQ(frame.Shown, PatientName(levels[i])) << "level " << number << " (" << levels[i] << ")";
  }
}

// An assets folder that links to the real one except for one picture file: `content` instead,
// or no file at all.
void AssetsWithPicture(const fs::path& root, const fs::path& picture, const std::optional<std::string>& content) {
  const fs::path real = ASSETS;
  fs::path folder;  // the folder of `picture` being copied, relative to the roots
  for (auto part = picture.begin(); part != picture.end(); ++part) {
    fs::create_directories(root / folder);
    for (const auto& entry : fs::directory_iterator(real / folder)) {
      if (entry.path().filename() == *part) continue;
      fs::create_symlink(entry.path(), root / folder / entry.path().filename());
    }
    folder /= *part;
  }
  if (content) std::ofstream(root / picture) << *content;
}

struct BrokenPictureCase {
  const char* Name;
  bool Gone;  // there when the level loads, gone when it is drawn; else never there
};

// The table every patient lies on is drawn large in every level; with its picture broken the
// first level's frame must fail the check above, naming what is wrong.
TEST(LevelPicturesTest, ALevelWithABrokenPictureFailsTheCheck) {
  const fs::path table = "art/patient/table.svg";
  const std::optional<std::string> real = Engine::Files::ReadAll(ASSETS + "/" + table.string());
  ASSERT_TRUE(real.has_value());
  const BrokenPictureCase cases[] = {
      {"a picture that is gone when first drawn", true},
      {"a picture file that is not there", false},
  };
  for (const BrokenPictureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Engine::Testing::TempDir dir;
    AssetsWithPicture(dir.Path(), table, c.Gone ? real : std::nullopt);
    const LevelFrame frame =
        Engine::Testing::ShowLevel(dir.Path(), 0, [&] { fs::remove(fs::path(dir.Path()) / table); });
    const std::vector<std::string> problems = Engine::Testing::PictureProblems(frame);
    ASSERT_FALSE(problems.empty());
    bool named = false;
    for (const std::string& p : problems) named = named || p.find(table.string()) != std::string::npos;
    EXPECT_TRUE(named) << "no problem names the picture:" << Join(problems);
    if (c.Gone) {
      // The patient is drawn: the fault is the picture, seen on screen where the table is.
      EXPECT_EQ(frame.Failure, "");
      ASSERT_FALSE(frame.Checkerboards.empty()) << Join(problems);
      EXPECT_GE(frame.Checkerboards.front().Width(), frame.Width / 4) << frame.Checkerboards.front().Describe();
      EXPECT_GE(frame.Checkerboards.front().Height(), frame.Height / 4) << frame.Checkerboards.front().Describe();
      EXPECT_EQ(frame.Placeholders, std::vector<std::string>{table.string()});
    } else {
      EXPECT_TRUE(frame.Checkerboards.empty());
    }
  }
}

}  // namespace
