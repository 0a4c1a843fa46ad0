#pragma once
// Analytics: progression events (start, complete) with a name and design events with a name and
// a number. This is the local stand-in for a mobile analytics SDK: each event is kept in memory
// (Events(), for tests) and appended as one JSON line to `analytics.jsonl` in the runtime's data
// folder:
//   {"event":"progression","status":"start","name":"7"}
//   {"event":"design","name":"LevelStarted","value":7}
// A real SDK plugs in behind it as an IAnalyticsBackend (SetBackend): the game keeps calling this
// service, which records the event and forwards it. The service belongs to its runtime
// (runtime.Service<Sdk::Analytics>()); events are recorded in call order.

#include "engine/core/Runtime.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Sdk {

enum class ProgressionStatus { Start, Complete };

struct AnalyticsEvent {
  enum class Kind { Progression, Design } Type = Kind::Design;
  ProgressionStatus Status = ProgressionStatus::Start;  // progression events only
  std::string Name;
  double Value = 0;  // design events only
  bool operator==(const AnalyticsEvent&) const = default;
};

// What a real analytics SDK implements to receive the events.
class IAnalyticsBackend {
 public:
  virtual ~IAnalyticsBackend() = default;
  virtual void Progression(ProgressionStatus status, std::string_view name) = 0;
  virtual void Design(std::string_view name, double value) = 0;
};

class Analytics {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";

  explicit Analytics(Runtime& runtime);

  // An empty name, or a non-finite design value, is rejected with an error and not recorded.
  void ProgressionStart(std::string_view name);
  void ProgressionComplete(std::string_view name);
  void Design(std::string_view name, double value);

  [[nodiscard]] const std::vector<AnalyticsEvent>& Events() const { return _events; }
  // The file the events go to; empty when the runtime has no data folder (memory only).
  [[nodiscard]] std::string FilePath() const;
  void SetBackend(std::shared_ptr<IAnalyticsBackend> backend) { _backend = std::move(backend); }

 private:
  void Record(AnalyticsEvent event);
  void Append(const std::string& line);

  Runtime& _runtime;
  std::vector<AnalyticsEvent> _events;
  std::shared_ptr<IAnalyticsBackend> _backend;
  bool _toldMemoryOnly = false;
  bool _writeFailing = false;
};

}  // namespace Engine::Sdk
