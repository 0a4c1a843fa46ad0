#pragma once
// Haptic feedback gated by the player's haptics switch: the switch in the save record is read on
// every call, so turning it off silences every caller at once. Patterns play through the haptics
// service (engine/sdk/Haptics.h) of the runtime the caller hands in: a component hands its own.

#include "engine/sdk/Haptics.h"

namespace Engine {
class Runtime;
}

class HapticsManager {
 public:
  HapticsManager() = delete;

  // Plays `type` when haptics are on in the settings; otherwise nothing.
  static void Activate(Engine::Runtime& runtime, Engine::Sdk::HapticPattern type);
  // Starts the device's plain default vibration, whatever the switch says.
  static void MainfestPermissionHolder(Engine::Runtime& runtime);
};
