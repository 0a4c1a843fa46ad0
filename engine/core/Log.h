#pragma once
// Engine log: informational, warning and error lines. Lines go to stderr by default (warnings and
// errors with a "warning: " or "error: " prefix); the executable may raise the level below which
// lines are not shown (a windowed run shows warnings and errors only) or send them elsewhere (the
// browser's console). A LogCapture on the stack diverts every line, whatever the shown level, into
// memory (tests read them back). The log is process-wide and usable from any thread; the capture
// and the settings are meant for the main thread.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// In rising order of severity.
enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel Level;
  std::string Text;
};

namespace Log {

void Write(LogLevel level, std::string_view text);

inline void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Number of error lines written since the process started (captured and hidden ones included).
[[nodiscard]] std::size_t ErrorCount();
// The text of the latest error line (captured and hidden ones included); empty before the first.
[[nodiscard]] std::string LastError();

// Lines below this level are not shown (Info, the default, shows everything). Captures still
// receive them.
void SetShownLevel(LogLevel level);
[[nodiscard]] LogLevel ShownLevel();

// Where shown lines go instead of stderr; null restores stderr. Called under the log's lock, so
// it must not log itself.
using Output = void (*)(LogLevel level, std::string_view text);
void SetOutput(Output output);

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
