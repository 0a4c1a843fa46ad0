#pragma once
// The executable's command line (see README.md for the user-facing description).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
  bool Help = false;
  bool Headless = false;
  bool Autoplay = false;
  bool Verbose = false;                   // a window run also shows the info lines of the log
  std::optional<int> Frames;              // run this many frames, then exit
  std::optional<int> Levels;              // autoplay: complete this many levels, then exit
  std::optional<std::string> Screenshot;  // render off screen, save the last frame here
  std::optional<std::string> Scene;       // start scene instead of the build list's first
  std::optional<std::string> DataDir;
  std::optional<std::uint64_t> Seed;
  std::optional<std::string> Record;  // write every pointer event with its frame here
  std::optional<std::string> Replay;  // play a recording's pointer events back
  int WindowWidth = 540;
  int WindowHeight = 960;
  bool WindowGiven = false;  // --window was on the command line
};

// Accepted window sides in pixels (also the largest off-screen picture).
inline constexpr int MIN_WINDOW_SIDE = 64;
inline constexpr int MAX_WINDOW_SIDE = 8192;

struct ParseResult {
  Options Values;
  std::string Error;  // empty on success
};

// Parses argv (without the program name). Unknown options, missing or malformed values are errors,
// and so are options that mean nothing together (--levels without --autoplay).
ParseResult ParseCommandLine(const std::vector<std::string>& args);
// Also reads `name=value` pairs of a URL query ("?scene=X&autoplay=1&seed=3") as options: the web
// build passes the page's query this way.
ParseResult ParseQueryString(const std::string& query);

[[nodiscard]] const char* UsageText();

}  // namespace App
