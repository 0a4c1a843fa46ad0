/*
 * Turns a haptic request into a list of millisecond steps and hands it to the browser's
 * navigator.vibrate through one helper, whose result becomes the caller's answer. Builds without
 * Emscripten answer false.
 */
#include "engine/sdk/WebVibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine::Sdk {

namespace {

constexpr int SELECTION[] = {8};
constexpr int LIGHT[] = {12};
constexpr int MEDIUM[] = {20};
constexpr int HEAVY[] = {35};
constexpr int RIGID[] = {10};
constexpr int SOFT[] = {28};
// Odd counts end on a pulse: 20 on, 60 off, 30 on lasts 110 ms.
constexpr int SUCCESS[] = {20, 60, 30};
constexpr int WARNING[] = {40, 80, 40};
constexpr int FAILURE[] = {50, 60, 50, 60, 80};

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, JsVibrate, (const int* steps, int count), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
  var pattern = [];
  for (var i = 0; i < count; i++) pattern.push(HEAP32[(steps >> 2) + i]);
  try { return navigator.vibrate(pattern) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on
#endif

bool Send(std::span<const int> steps) {
  // An empty list must stop here, because navigator.vibrate treats an empty pattern as a request
  // to cancel the vibration in progress.
  if (steps.empty()) return false;
#ifdef __EMSCRIPTEN__
  // The steps are copied into a JavaScript array during the call, so the span need not outlive it.
  return JsVibrate(steps.data(), static_cast<int>(steps.size())) != 0;
#else
  return false;
#endif
}

}  // namespace

// The returned span views constants with static storage, so callers may keep it.
std::span<const int> WebVibration::PatternOf(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::None:
      return {};
    case HapticPattern::Selection:
      return SELECTION;
    case HapticPattern::LightImpact:
      return LIGHT;
    case HapticPattern::MediumImpact:
      return MEDIUM;
    case HapticPattern::HeavyImpact:
      return HEAVY;
    case HapticPattern::RigidImpact:
      return RIGID;
    case HapticPattern::SoftImpact:
      return SOFT;
    case HapticPattern::Success:
      return SUCCESS;
    case HapticPattern::Warning:
      return WARNING;
    case HapticPattern::Failure:
      return FAILURE;
  }
  // Reached only by a value outside the enumerators; Play then returns false, as for None.
  return {};
}

bool WebVibration::Play(HapticPattern pattern) {
  return Send(PatternOf(pattern));
}

bool WebVibration::Vibrate() {
  static constexpr int PLAIN[] = {VIBRATION_MS};
  return Send(PLAIN);
}

}  // namespace Engine::Sdk
