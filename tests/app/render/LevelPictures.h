#pragma once
// Starting the game off screen at one level of its campaign and drawing that level's first
// frames: the patient on the table after the zoom, the inventory filled and the target buttons
// showing. Every run is a new runtime with a new data folder whose save starts at that level, as
// when a player who reached it starts the game.
//
// The frames before the one that counts are stepped with the null renderer (no pixels, nothing
// rasterised); the last SHOT_FRAMES are drawn by the off-screen renderer at the phone size, so a
// level costs one boot and one drawn frame.

#include "tests/app/render/CheckerboardScan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine::Testing {

inline constexpr int SHOT_WIDTH = 540;
inline constexpr int SHOT_HEIGHT = 960;
// The first frame the off-screen renderer draws rasterises every picture on screen.
inline constexpr int SHOT_FRAMES = 1;
// Frames after the level has started: the inventory's items and the target buttons have popped
// in, and no operation has begun.
inline constexpr int SETTLE_FRAMES = 60;

struct LevelFrame {
  std::string Failure;  // why the level was never shown; empty when it was
  std::string Shown;    // the name of the patient on the table
  std::vector<std::uint8_t> Rgba;
  int Width = 0;
  int Height = 0;
  std::vector<PixelBox> Checkerboards;    // in the drawn frame
  std::vector<std::string> Placeholders;  // pictures the runtime could not read
  std::vector<std::string> Errors;        // error lines of the whole run
};

// The level templates of `assetsRoot`/levels/Levels.json, in play order (empty, with a test
// failure, when the list cannot be read).
[[nodiscard]] std::vector<std::string> CampaignLevels(const std::string& assetsRoot);

// Boots the game with the assets under `assetsRoot` and a save at `levelIndex`, starts that level
// and draws it; `beforeDrawing`, when given, runs between the last undrawn frame and the shot.
[[nodiscard]] LevelFrame ShowLevel(const std::string& assetsRoot, int levelIndex,
                                   const std::function<void()>& beforeDrawing = nullptr);

// What is wrong with the frame, one line per fault (empty when nothing is): the level never
// shown, a checkerboard (with its region), a placeholder picture, an error line.
[[nodiscard]] std::vector<std::string> PictureProblems(const LevelFrame& frame);

}  // namespace Engine::Testing
