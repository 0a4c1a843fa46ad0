#pragma once
// Small helpers shared by the operations.

#include "engine/core/Ref.h"

#include <chrono>

namespace Utils {

// A plain reference test: true only for a Ref that was never set (or reset). A destroyed target
// that is still referenced is not "null" for it; ask the Ref itself whether it is alive.
template <class T>
[[nodiscard]] bool IsNull(const Engine::Ref<T>& ref) {
  return ref.IsEmpty();
}
template <class T>
[[nodiscard]] bool IsNull(const T* pointer) {
  return pointer == nullptr;
}

// Seconds as a time span, for waits.
[[nodiscard]] inline std::chrono::duration<double> ToSpan(float seconds) { return std::chrono::duration<double>(seconds); }

}  // namespace Utils
