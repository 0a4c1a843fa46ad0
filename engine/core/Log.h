#pragma once
// Engine log: informational and error lines. Lines go to stderr by default; a LogCapture on the
// stack diverts them into memory (tests read them back). The log is process-wide and usable from
// any thread; the capture is meant for the main thread.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Error };

struct LogEntry {
  LogLevel Level;
  std::string Text;
};

namespace Log {

void Write(LogLevel level, std::string_view text);

inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Number of error lines written since the process started (captured ones included).
[[nodiscard]] std::size_t ErrorCount();

}  // namespace Log

// While alive, log lines are kept in Entries instead of going to stderr (set EchoToStderr to see
// them as well). Captures nest; the innermost one receives the lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries;
  bool EchoToStderr = false;

  // True when some line of the given level contains the text.
  [[nodiscard]] bool Contains(std::string_view text) const;
  [[nodiscard]] bool ContainsError(std::string_view text) const;
  [[nodiscard]] std::size_t CountErrors() const;
  // The texts of all lines, in order (handy for order assertions).
  [[nodiscard]] std::vector<std::string> Lines() const;
  void Clear() { Entries.clear(); }

 private:
  LogCapture* _previous;
};

}  // namespace Engine
