#pragma once
// Reports level progress to the analytics service it is handed (the caller's runtime's): a log
// line, a progression event named by the one-based level number, and a design event carrying that
// number.

namespace Engine::Sdk {
class Analytics;
}

class AnalyticsEventSender {
 public:
  static constexpr const char* LEVEL_STARTED = "LevelStarted";
  static constexpr const char* LEVEL_COMPLETED = "LevelCompleted";
  // Wraps an event name in a colour tag for log consoles that read them.
  static constexpr const char* COLOR = "<color=#00FF00>{0}</color>";

  static void LevelStarted(Engine::Sdk::Analytics& analytics, int levelNumber);
  static void LevelCompleted(Engine::Sdk::Analytics& analytics, int levelNumber);
};
