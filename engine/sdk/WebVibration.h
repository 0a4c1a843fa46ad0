#pragma once
// The haptics backend of phone browsers: each haptic pattern plays as a vibration pattern through
// the page's navigator.vibrate (alternating milliseconds on and off). Browsers without it (iOS
// Safari, desktops) vibrate nothing, silently: Play then reports that nothing played. The player's
// vibration switch is checked before a request reaches the haptics service (HapticsManager).
// Install with Haptics::SetBackend; outside a browser there is no vibrator and nothing plays.

#include "engine/sdk/Haptics.h"

#include <span>

namespace Engine::Sdk {

class WebVibration : public IHapticsBackend {
 public:
  // Milliseconds on, off, on, ... for a pattern; empty for None. Short taps for the impacts and
  // the selection tick, two or three pulses for the notifications, so that a phone's single
  // motor still tells them apart.
  [[nodiscard]] static std::span<const int> PatternOf(HapticPattern pattern);
  // The plain vibration's length.
  static constexpr int VIBRATION_MS = 400;

  bool Play(HapticPattern pattern) override;
  bool Vibrate() override;
};

}  // namespace Engine::Sdk
