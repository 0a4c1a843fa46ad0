/*
 * Passes a log line through error bookkeeping, then the innermost capture, then the output
 * function or stderr. Captures form a stack linked through _previous; its head, the last error
 * text and delivery share one mutex. The error count, shown level and output pointer are atomics,
 * so their accessors take no lock.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

// Built on first call, so a line logged during another file's static initialisation still finds a
// ready mutex.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

LogCapture*& CurrentCapture() {
  static LogCapture* capture = nullptr;
  return capture;
}

std::atomic<std::size_t> errorCount{0};
std::atomic<LogLevel> shownLevel{LogLevel::Info};
std::atomic<Log::Output> output{nullptr};

const char* PrefixOf(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Info:
      break;
  }
  return "";
}

std::string& LastErrorText() {
  static std::string text;
  return text;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Error) ++errorCount;
  std::lock_guard lock(LogMutex());
  if (level == LogLevel::Error) LastErrorText().assign(text);
  LogCapture* capture = CurrentCapture();
  bool shown = capture == nullptr || capture->EchoToStderr;
  if (capture != nullptr) capture->Entries.push_back({level, std::string(text)});
  // Relies on the enumerators' rising order: with Warning shown, Info (0 < 1) stops here, after
  // the capture has stored it.
  if (!shown || level < shownLevel.load()) return;
  if (Log::Output out = output.load(); out != nullptr) {
    out(level, text);
  } else {
    // A string_view need not end in a null, so the precision bounds what is printed.
    std::fprintf(stderr, "%s%.*s\n", PrefixOf(level), static_cast<int>(text.size()), text.data());
  }
}

std::size_t Log::ErrorCount() {
  return errorCount.load();
}

std::string Log::LastError() {
  std::lock_guard lock(LogMutex());
  return LastErrorText();
}

void Log::SetShownLevel(LogLevel level) {
  shownLevel.store(level);
}

LogLevel Log::ShownLevel() {
  return shownLevel.load();
}

void Log::SetOutput(Output out) {
  output.store(out);
}

LogCapture::LogCapture() : _previous(nullptr) {
  std::lock_guard lock(LogMutex());
  _previous = CurrentCapture();
  CurrentCapture() = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  // Puts back what was current at construction, so nested captures must end in reverse order of
  // creation.
  CurrentCapture() = _previous;
}

bool LogCapture::Contains(std::string_view text) const {
  // An empty text matches the first entry, giving false only when there are no entries.
  for (const auto& e : Entries)
    if (e.Text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsError(std::string_view text) const {
  for (const auto& e : Entries)
    if (e.Level == LogLevel::Error && e.Text.find(text) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::CountErrors() const {
  std::size_t n = 0;
  for (const auto& e : Entries) n += e.Level == LogLevel::Error ? 1 : 0;
  return n;
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(Entries.size());
  for (const auto& e : Entries) lines.push_back(e.Text);
  return lines;
}

}  // namespace Engine
