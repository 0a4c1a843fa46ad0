#pragma once
// Analytics: progression events (start, complete) with a name, design events with a name and
// a number, and custom events: a name and an ordered list of text or number fields. This is the
// local stand-in for a mobile analytics SDK: each event is kept in memory (Events(), for tests)
// and appended as one JSON line to `analytics.jsonl` in the runtime's data folder:
//   {"event":"progression","status":"start","name":"7"}
//   {"event":"design","name":"LevelStarted","value":7}
//   {"event":"tutorial","status":"begin","name":"Merge","seconds":0}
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

// One field of a custom event: a key and either a text or a number.
struct AnalyticsField {
  std::string Key;
  std::string Text;
  double Number = 0;
  bool IsNumber = false;
  static AnalyticsField Of(std::string key, std::string text) { return {std::move(key), std::move(text), 0, false}; }
  static AnalyticsField Of(std::string key, double number) { return {std::move(key), {}, number, true}; }
  bool operator==(const AnalyticsField&) const = default;
};

struct AnalyticsEvent {
  enum class Kind { Progression, Design, Custom } Type = Kind::Design;
  ProgressionStatus Status = ProgressionStatus::Start;  // progression events only
  std::string Name;                                     // custom events: the value of "event"
  double Value = 0;                                     // design events only
  std::vector<AnalyticsField> Fields;                   // custom events only, in written order
  bool operator==(const AnalyticsEvent&) const = default;
  // The text or number of a custom event's field, or null when it has none of that key.
  [[nodiscard]] const AnalyticsField* Field(std::string_view key) const;
};

// What a real analytics SDK implements to receive the events.
class IAnalyticsBackend {
 public:
  virtual ~IAnalyticsBackend() = default;
  virtual void Progression(ProgressionStatus status, std::string_view name) = 0;
  virtual void Design(std::string_view name, double value) = 0;
  // Backends of SDKs without custom events ignore them.
  virtual void Custom(std::string_view name, const std::vector<AnalyticsField>& fields) {
    (void)name;
    (void)fields;
  }
};

class Analytics {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";

  explicit Analytics(Runtime& runtime);

  // An empty name, or a non-finite design value, is rejected with an error and not recorded.
  void ProgressionStart(std::string_view name);
  void ProgressionComplete(std::string_view name);
  void Design(std::string_view name, double value);
  // A custom event: an empty name, an empty or duplicate key, the key "event" or a non-finite
  // number is rejected with an error and nothing is recorded.
  void Custom(std::string_view name, std::vector<AnalyticsField> fields);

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
