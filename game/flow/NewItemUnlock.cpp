/*
 * Looks up what the last completed level unlocked, with GetUnlock as the one place that decides
 * whether there is anything.
 */
#include "game/flow/NewItemUnlock.h"

#include "engine/core/Log.h"
#include "game/save/GameSaver.h"

const ItemUnlock* NewItemUnlock::GetUnlock(GameSaver& saves) const {
  const int saved = saves.Save().LevelProgress.LevelIndex;
  // A saved index of 3 means the level at index 2 was just completed, so entry 2 is asked for.
  if (!_unlockSequence || saved < 1) return nullptr;
  return _unlockSequence->UnlockAt(saved - 1);
}

int NewItemUnlock::Index(GameSaver& saves) const {
  return GetUnlock(saves) != nullptr ? saves.Save().LevelProgress.LevelIndex - 1 : -1;
}

std::shared_ptr<Engine::Sprite> NewItemUnlock::GetIcon(GameSaver& saves) const {
  const ItemUnlock* unlock = GetUnlock(saves);
  if (unlock == nullptr) {
    Engine::Log::Error("NewItemUnlock: the last level unlocked no picture");
    return nullptr;
  }
  return unlock->Icon;
}
