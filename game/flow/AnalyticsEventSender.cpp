/*
 * Sends one level event down three channels through a shared helper: the log, the progression call
 * chosen by the status, and the design event.
 */
#include "game/flow/AnalyticsEventSender.h"

#include "engine/core/Log.h"
#include "engine/sdk/Analytics.h"

#include <fmt/format.h>

#include <string>

namespace {

void Report(Engine::Sdk::Analytics& analytics, const char* eventName, int levelNumber,
            Engine::Sdk::ProgressionStatus status) {
  // The colour tag goes round the name only, so level 3 logs as
  // <color=#00FF00>LevelStarted</color>:3, while the design event below gets the bare name.
  const std::string coloured = fmt::format(fmt::runtime(AnalyticsEventSender::COLOR), eventName);
  Engine::Log::Info(fmt::format("{0}:{1}", coloured, levelNumber));
  // Progression takes the level as text, the design event as a number.
  const std::string name = std::to_string(levelNumber);
  if (status == Engine::Sdk::ProgressionStatus::Start) {
    analytics.ProgressionStart(name);
  } else {
    analytics.ProgressionComplete(name);
  }
  analytics.Design(eventName, levelNumber);
}

}  // namespace

void AnalyticsEventSender::LevelStarted(Engine::Sdk::Analytics& analytics, int levelNumber) {
  Report(analytics, LEVEL_STARTED, levelNumber, Engine::Sdk::ProgressionStatus::Start);
}

void AnalyticsEventSender::LevelCompleted(Engine::Sdk::Analytics& analytics, int levelNumber) {
  Report(analytics, LEVEL_COMPLETED, levelNumber, Engine::Sdk::ProgressionStatus::Complete);
}
