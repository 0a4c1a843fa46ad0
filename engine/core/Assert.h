#pragma once
// Programmer errors versus bad data.
//
// ENGINE_ASSERT guards against mistakes in the calling code, which no input can cause: an index
// out of range, a destroyed object dereferenced through a Ref, a scene edited from a worker
// thread, a frame or a dispatch entered again from inside itself. Bad data (a malformed file, an
// authored value out of range, a missing asset) is not a programmer error: it is logged and
// handled where it is read, and the engine keeps its state.
//
// A failed assertion writes an error line naming the place, the condition and the message, then
// stops a debug build (abort, so the bug shows where it happens); a release build carries on. In
// both the macro then yields false, so the guarded code can return something safe:
//
//   if (!ENGINE_ASSERT(index < _children.size(), "child {} of {}", index, _children.size())) return nullptr;
//
// The message is formatted only when the assertion fails. Tests that exercise a guard keep an
// AssertionCapture alive, which records the failures instead of stopping.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace Assert {
// Reports a failed assertion (the log line, then the capture or the stop); returns false.
bool Failed(const char* file, int line, const char* condition, std::string_view message);
// Failed assertions since the process started (captured ones included).
[[nodiscard]] std::size_t FailureCount();
}  // namespace Assert

// While alive, failed assertions are recorded here instead of stopping the process. Captures
// nest; the innermost one receives the failures. Meant for the main thread.
class AssertionCapture {
 public:
  AssertionCapture();
  ~AssertionCapture();
  AssertionCapture(const AssertionCapture&) = delete;
  AssertionCapture& operator=(const AssertionCapture&) = delete;

  // "file:line: condition: message" per failure, in order.
  std::vector<std::string> Failures;
  [[nodiscard]] bool Contains(std::string_view text) const;
  void Clear() { Failures.clear(); }

 private:
  AssertionCapture* _previous;
};

}  // namespace Engine

#define ENGINE_ASSERT(condition, ...) \
  (static_cast<bool>(condition) || ::Engine::Assert::Failed(__FILE__, __LINE__, #condition, ::fmt::format(__VA_ARGS__)))
