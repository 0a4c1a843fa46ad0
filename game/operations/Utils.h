#pragma once
// Small helpers shared by the operations.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <chrono>
#include <cstddef>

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
[[nodiscard]] inline std::chrono::duration<double> ToSpan(float seconds) {
  return std::chrono::duration<double>(seconds);
}

// A uniformly chosen entry of `list`, drawn from the runtime's random generator (seeded by
// `--seed`). An empty list has nothing to give: the error is logged and a default-made value (an
// empty Ref, a null pointer) comes back.
template <class List>
[[nodiscard]] typename List::value_type GetRandom(const List& list) {
  const std::size_t count = list.size();
  if (count == 0) {
    Engine::Log::Error("Utils::GetRandom: the list is empty");
    return typename List::value_type{};
  }
  return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(count)))];
}

}  // namespace Utils
