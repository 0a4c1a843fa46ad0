/*
 * Both calls fetch the haptics service from the runtime they are handed and keep no state; only
 * the pattern call consults the save first.
 */
#include "game/device/HapticsManager.h"

#include "engine/core/Runtime.h"
#include "game/save/GameSaver.h"

void HapticsManager::Activate(Engine::Runtime& runtime, Engine::Sdk::HapticPattern type) {
  if (!GameSaver::Of(runtime).Save().Settings.HapticsOn) return;
  runtime.Service<Engine::Sdk::Haptics>().Play(type);
}

void HapticsManager::MainfestPermissionHolder(Engine::Runtime& runtime) {
  runtime.Service<Engine::Sdk::Haptics>().Vibrate();
}
