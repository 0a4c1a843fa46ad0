/*
 * Looks up the haptics service in the current runtime on each call, so no state is kept here; only
 * Activate consults the save record first.
 */
#include "game/ui/HapticsManager.h"

#include "engine/core/Runtime.h"
#include "game/save/GameSaver.h"

void HapticsManager::Activate(Engine::Sdk::HapticPattern type) {
  if (!GameSaver::Save().Settings.HapticsOn) return;
  Engine::Runtime::Current().Service<Engine::Sdk::Haptics>().Play(type);
}

void HapticsManager::MainfestPermissionHolder() {
  Engine::Runtime::Current().Service<Engine::Sdk::Haptics>().Vibrate();
}
