#pragma once
// Haptic feedback gated by the player's haptics switch: the switch in the save record is read on
// every call, so turning it off silences every caller at once. Patterns play through the runtime's
// haptics service (engine/sdk/Haptics.h).

#include "engine/sdk/Haptics.h"

class HapticsManager {
 public:
  HapticsManager() = delete;

  // Plays `type` when haptics are on in the settings; otherwise nothing.
  static void Activate(Engine::Sdk::HapticPattern type);
  // Starts the device's plain default vibration, whatever the switch says.
  static void MainfestPermissionHolder();
};
