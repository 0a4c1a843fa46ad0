/*
 * Sends progress events to the runtime's Analytics service. The public methods choose a status and
 * hand over to Tutorial or Operation, which build the fields; the caller measures the elapsed
 * seconds.
 */
#include "game/ui/GameTrace.h"

#include "engine/sdk/Analytics.h"

#include <cmath>
#include <string>

using Engine::Sdk::AnalyticsField;

namespace {
// Milliseconds are fine enough for a funnel and keep the lines short.
double Millis(double seconds) {
  // Scales, rounds and scales back: 2.3996 becomes 2399.6, then 2400, then 2.4.
  return std::round(seconds * 1000) / 1000;
}
}  // namespace

void GameTrace::TutorialBegin(std::string_view name) {
  Tutorial("begin", name, 0);
}

void GameTrace::TutorialComplete(std::string_view name, double seconds) {
  Tutorial("complete", name, seconds);
}

void GameTrace::OperationStart(std::string_view kind) {
  Operation("start", kind, 0);
}

void GameTrace::OperationComplete(std::string_view kind, double seconds) {
  Operation("complete", kind, seconds);
}

void GameTrace::Tutorial(const char* status, std::string_view name, double seconds) {
  _runtime.Service<Engine::Sdk::Analytics>().Custom(
      "tutorial", {AnalyticsField::Of("status", status), AnalyticsField::Of("name", std::string(name)),
                   AnalyticsField::Of("seconds", Millis(seconds))});
}

void GameTrace::Operation(const char* status, std::string_view kind, double seconds) {
  // _level is read at the moment of sending, so SetLevel has to run before the operation it should
  // label.
  _runtime.Service<Engine::Sdk::Analytics>().Custom(
      "operation",
      {AnalyticsField::Of("status", status), AnalyticsField::Of("kind", std::string(kind)),
       AnalyticsField::Of("level", static_cast<double>(_level)), AnalyticsField::Of("seconds", Millis(seconds))});
}
