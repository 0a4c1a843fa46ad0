/*
 * Handles a failed assertion: counts it, logs it, then either records the text in the innermost
 * live capture or, without NDEBUG, aborts. Captures form a stack linked through _previous, with
 * one static pointer to its top; a mutex guards that pointer and the recording of failures.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace Engine {
namespace {

std::mutex& CaptureMutex() {
  static std::mutex mutex;
  return mutex;
}

AssertionCapture*& CurrentAssertionCapture() {
  static AssertionCapture* capture = nullptr;
  return capture;
}

std::atomic<std::size_t> failureCount{0};

// Only the file's name: the build's absolute paths say nothing.
std::string_view FileName(const char* file) {
  std::string_view path(file);
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool Assert::Failed(const char* file, int line, const char* condition, std::string_view message) {
  ++failureCount;
  std::string text = fmt::format("{}:{}: assertion '{}' failed: {}", FileName(file), line, condition, message);
  // Logged before the capture check, so the line is written ahead of a possible abort and before
  // the text is moved away.
  Log::Error(text);
  bool captured = false;
  {
    std::lock_guard lock(CaptureMutex());
    if (AssertionCapture* capture = CurrentAssertionCapture()) {
      capture->Failures.push_back(std::move(text));
      captured = true;
    }
  }
#ifndef NDEBUG
  if (!captured) std::abort();
#else
  (void)captured;
#endif
  return false;
}

std::size_t Assert::FailureCount() {
  return failureCount.load();
}

AssertionCapture::AssertionCapture() : _previous(nullptr) {
  std::lock_guard lock(CaptureMutex());
  _previous = CurrentAssertionCapture();
  CurrentAssertionCapture() = this;
}

// Puts back the capture that was current at construction, so captures must end in the reverse
// order of their creation.
AssertionCapture::~AssertionCapture() {
  std::lock_guard lock(CaptureMutex());
  CurrentAssertionCapture() = _previous;
}

bool AssertionCapture::Contains(std::string_view text) const {
  for (const auto& f : Failures)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace Engine
