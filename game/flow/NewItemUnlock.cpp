#include "game/flow/NewItemUnlock.h"

#include "engine/core/Log.h"
#include "game/save/GameSaver.h"

int NewItemUnlock::Index() const {
  const int count = _unlockSequence ? static_cast<int>(_unlockSequence->Icons.size()) : 0;
  const int index = GameSaver::Save().LevelProgress.LevelIndex - 1;
  return index >= 0 && index < count ? index : -1;
}

std::shared_ptr<Engine::Sprite> NewItemUnlock::GetIcon() const {
  const int index = Index();
  if (index < 0) {
    Engine::Log::Error("NewItemUnlock: the last level unlocked no picture");
    return nullptr;
  }
  return _unlockSequence->Icons[static_cast<std::size_t>(index)];
}
