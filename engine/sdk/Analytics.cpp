/*
 * Checks analytics events, writes each as a JSON line and passes it on. The public calls reject
 * bad input, then build an AnalyticsEvent for Record, which appends the line to the file, calls
 * the backend if one is set and stores the event in memory last. A failed write is logged but
 * holds up neither the backend nor the stored list.
 */
#include "engine/sdk/Analytics.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>

namespace Engine::Sdk {

Analytics::Analytics(Runtime& runtime) : _runtime(runtime) {}

// Worked out on each call, so a changed data folder applies from the next event.
std::string Analytics::FilePath() const {
  return _runtime.DataDir.empty() ? std::string() : Files::Join(_runtime.DataDir, FILE_NAME);
}

void Analytics::ProgressionStart(std::string_view name) {
  if (name.empty()) {
    Log::Error("Analytics: a progression event needs a name");
    return;
  }
  Record({.Type = AnalyticsEvent::Kind::Progression,
          .Status = ProgressionStatus::Start,
          .Name = std::string(name),
          .Value = 0,
          .Fields = {}});
}

void Analytics::ProgressionComplete(std::string_view name) {
  if (name.empty()) {
    Log::Error("Analytics: a progression event needs a name");
    return;
  }
  Record({.Type = AnalyticsEvent::Kind::Progression,
          .Status = ProgressionStatus::Complete,
          .Name = std::string(name),
          .Value = 0,
          .Fields = {}});
}

void Analytics::Design(std::string_view name, double value) {
  if (name.empty() || !std::isfinite(value)) {
    Log::Error("Analytics: design event '{}' needs a name and a finite value", name);
    return;
  }
  // Status means nothing here but keeps its default value, as event equality compares it too.
  Record({.Type = AnalyticsEvent::Kind::Design,
          .Status = ProgressionStatus::Start,
          .Name = std::string(name),
          .Value = value,
          .Fields = {}});
}

// The result points into this event's Fields and is valid only while that list is unchanged.
const AnalyticsField* AnalyticsEvent::Field(std::string_view key) const {
  for (const AnalyticsField& field : Fields)
    if (field.Key == key) return &field;
  return nullptr;
}

void Analytics::Custom(std::string_view name, std::vector<AnalyticsField> fields) {
  bool ok = !name.empty();
  for (std::size_t i = 0; ok && i < fields.size(); ++i) {
    const AnalyticsField& field = fields[i];
    // Record writes the event's name under "event", so a field with that key would overwrite it.
    ok = !field.Key.empty() && field.Key != "event" && (!field.IsNumber || std::isfinite(field.Number));
    // Compares the key with the earlier ones only: for a, b, a the clash is found at i = 2, j = 0.
    for (std::size_t j = 0; ok && j < i; ++j) ok = fields[j].Key != field.Key;
  }
  if (!ok) {
    Log::Error("Analytics: custom event '{}' needs a name, distinct keys other than \"event\" and finite numbers",
               name);
    return;
  }
  Record({.Type = AnalyticsEvent::Kind::Custom,
          .Status = ProgressionStatus::Start,
          .Name = std::string(name),
          .Value = 0,
          .Fields = std::move(fields)});
}

void Analytics::Record(AnalyticsEvent event) {
  // The JSON writer escapes the name, so an event name can never break or add a line.
  nlohmann::ordered_json line;
  if (event.Type == AnalyticsEvent::Kind::Custom) {
    line["event"] = event.Name;
    // Below 9.0e15 a double holds whole numbers exactly and the cast fits 64 bits; larger ones,
    // such as 1e16, are written as floating point.
    for (const AnalyticsField& field : event.Fields) {
      // Whole numbers are written as integers ("level":3, not 3.0).
      if (field.IsNumber && std::abs(field.Number) < 9.0e15 && field.Number == std::floor(field.Number))
        line[field.Key] = static_cast<std::int64_t>(field.Number);
      else if (field.IsNumber)
        line[field.Key] = field.Number;
      else
        line[field.Key] = field.Text;
    }
  } else if (event.Type == AnalyticsEvent::Kind::Progression) {
    line["event"] = "progression";
    line["status"] = event.Status == ProgressionStatus::Start ? "start" : "complete";
    line["name"] = event.Name;
  } else {
    line["event"] = "design";
    line["name"] = event.Name;
    line["value"] = event.Value;
  }
  // Indent -1 keeps the object on one line. Invalid UTF-8 is replaced, where the default handler
  // would throw and lose the event.
  Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (_backend) {
    if (event.Type == AnalyticsEvent::Kind::Progression)
      _backend->Progression(event.Status, event.Name);
    else if (event.Type == AnalyticsEvent::Kind::Custom)
      _backend->Custom(event.Name, event.Fields);
    else
      _backend->Design(event.Name, event.Value);
  }
  // Moved from last, since the backend calls above still read the event.
  _events.push_back(std::move(event));
}

void Analytics::Append(const std::string& line) {
  std::string path = FilePath();
  if (path.empty()) {
    if (!_toldMemoryOnly) Log::Info("Analytics: no data folder, events are kept in memory only");
    _toldMemoryOnly = true;
    return;
  }
  // Appending keeps the earlier lines even if this write fails half-way; a whole-file rewrite
  // per event would not.
  bool ok = Files::CreateDirectories(_runtime.DataDir);
  if (ok) {
    // Binary mode keeps the line ending a bare '\n' on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Flushing first makes a buffered write error show in the stream state tested next.
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (!ok) {
    // Only the first of a run of failures is logged; a successful write clears the flag, so a
    // later failure is reported again.
    if (!_writeFailing) Log::Error("Analytics: cannot append to {}", path);
    _writeFailing = true;
    return;
  }
  _writeFailing = false;
  // Raised only after the line was written, so listeners don't hear of failed or memory-only
  // events.
  Files::OnDataWritten(_runtime).Raise(path);
}

}  // namespace Engine::Sdk
