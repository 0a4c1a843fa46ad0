/*
 * Checks that the shown level filters what reaches the output, while captures and the error count
 * see every line. A recording function takes the place of the normal output and stores each shown
 * line in a shared list. Output and level are process-wide, so the fixture sets the first and
 * restores both.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// A function-local static, built on first use and shared between the output function and the
// tests.
std::vector<std::pair<LogLevel, std::string>>& Shown() {
  static std::vector<std::pair<LogLevel, std::string>> lines;
  return lines;
}

void Record(LogLevel level, std::string_view text) {
  Shown().emplace_back(level, std::string(text));
}

// Restores the process-wide settings whatever the test does.
class LogTest : public ::testing::Test {
 protected:
  LogTest() {
    Shown().clear();
    // The list is emptied before the recorder is installed, so a test sees only its own lines.
    Log::SetOutput(&Record);
  }
  ~LogTest() override {
    Log::SetOutput(nullptr);
    Log::SetShownLevel(LogLevel::Info);
  }
};

TEST_F(LogTest, TheShownLevelHidesLowerLinesFromTheOutputButNotFromCapturesOrTheErrorCount) {
  struct Case {
    LogLevel Shown;
    std::vector<LogLevel> Expected;
  };
  const Case cases[] = {{LogLevel::Info, {LogLevel::Info, LogLevel::Warning, LogLevel::Error}},
                        {LogLevel::Warning, {LogLevel::Warning, LogLevel::Error}},
                        {LogLevel::Error, {LogLevel::Error}}};
  for (const Case& c : cases) {
    Shown().clear();
    Log::SetShownLevel(c.Shown);
    EXPECT_EQ(Log::ShownLevel(), c.Shown);
    // The count keeps growing across the process, so only the difference is compared.
    const std::size_t errorsBefore = Log::ErrorCount();
    Log::Info("an info line");
    Log::Warning("a warning about {}", 3);
    Log::Error("an error");
    std::vector<LogLevel> levels;
    for (const auto& [level, text] : Shown()) levels.push_back(level);
    EXPECT_EQ(levels, c.Expected) << static_cast<int>(c.Shown);
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1) << "hidden or not, an error is counted";

    // Starts after the first three lines and lives for one round of the loop, so exactly two
    // entries are expected whatever the level.
    LogCapture capture;
    Log::Info("captured info");
    Log::Warning("captured warning");
    ASSERT_EQ(capture.Entries.size(), 2u) << "a capture sees every line whatever is shown";
    EXPECT_EQ(capture.Entries[1].Level, LogLevel::Warning);
    EXPECT_FALSE(capture.ContainsError("captured warning")) << "a warning is no error";
  }
}

TEST_F(LogTest, AnEchoingCaptureShowsThroughTheOutputAtTheShownLevel) {
  Log::SetShownLevel(LogLevel::Warning);
  LogCapture capture;
  capture.EchoToStderr = true;
  Log::Info("quiet");
  Log::Warning("loud");
  // The info line is below the shown level and stays out of the output, yet the capture still
  // holds both.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], (std::pair<LogLevel, std::string>{LogLevel::Warning, "loud"}));
  EXPECT_EQ(capture.Entries.size(), 2u);
}

}  // namespace
