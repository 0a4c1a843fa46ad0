#include "game/flow/NewItemUnlock.h"

#include "engine/core/Log.h"
#include "game/save/GameSaver.h"

const ItemUnlock* NewItemUnlock::GetUnlock() const {
  const int saved = GameSaver::Save().LevelProgress.LevelIndex;
  if (!_unlockSequence || saved < 1) return nullptr;
  return _unlockSequence->UnlockAt(saved - 1);
}

int NewItemUnlock::Index() const {
  return GetUnlock() != nullptr ? GameSaver::Save().LevelProgress.LevelIndex - 1 : -1;
}

std::shared_ptr<Engine::Sprite> NewItemUnlock::GetIcon() const {
  const ItemUnlock* unlock = GetUnlock();
  if (unlock == nullptr) {
    Engine::Log::Error("NewItemUnlock: the last level unlocked no picture");
    return nullptr;
  }
  return unlock->Icon;
}
