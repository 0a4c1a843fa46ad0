#pragma once
// The composition root: builds a runtime for the given options, picks the host (window, headless
// or off-screen), loads the start scene and runs frames until done. Returns the process's exit
// status (see UsageText).
//
// How a run goes, by host:
//   window     real time, paced to the target frame rate; the log shows warnings and errors
//              (and info lines with --verbose; a browser's console gets every line, by level);
//              sound through the mixer, or silence with one warning when there is no sound
//              device.
//   headless   the fixed frame time of the runtime; as fast as it can with --frames or
//              --autoplay, otherwise paced to real time so an idle run does not spin a core.
//              The log shows every line. A plain run that asked for a window and found no
//              display plays the scripted demo instead (--autoplay --levels DEMO_LEVELS).
//   off-screen (--screenshot) like headless with real pixels; after the last frame (also when
//              the scripted player finishes earlier) the frame is written as PNG.
//
// --record and --replay make any of these deterministic: every frame advances the fixed frame
// time of headless runs (a window still paces them to real time), frames are not stepped while
// the window has lost its focus, and a replay's run takes its seed, start scene, size and frame
// count from the recording, ignores the window's own pointer events and injects the recorded
// ones before the frames that applied them. Same build, seed and data: same save, same last frame.
//
// Assets: SCRUBIN_ASSETS when set; otherwise share/scrubin/assets next to the executable's
// folder (an installed game: PREFIX/bin/scrubin and PREFIX/share/scrubin/assets); otherwise the
// source tree's assets (a build run from its build folder).

#include "app/CommandLine.h"

#include <string>
#include <vector>

namespace App {

// Levels the scripted demo plays when a window was asked for and no display could be opened.
inline constexpr int DEMO_LEVELS = 3;

// Exit statuses (0 is success).
inline constexpr int EXIT_AUTOPLAY_UNFINISHED = 1;
inline constexpr int EXIT_BAD_ARGUMENTS = 2;
inline constexpr int EXIT_SCREENSHOT_FAILED = 3;
inline constexpr int EXIT_RECORDING_FAILED = 4;

int Run(const Options& options);

// Where the game reads its assets from (see the top of this file).
[[nodiscard]] std::string AssetsRoot();

// The scenes under `assetsRoot`/scenes by the names --scene takes ("Main", "sandbox/Scalpel"),
// sorted; the build list itself is no scene.
[[nodiscard]] std::vector<std::string> AvailableScenes(const std::string& assetsRoot);

}  // namespace App
