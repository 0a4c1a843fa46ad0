#include "game/flow/NewItemUnlock.h"

#include "engine/core/Log.h"
#include "game/save/GameSaver.h"

int NewItemUnlock::Index(GameSaver& saves) const {
  const int count = _unlockSequence ? static_cast<int>(_unlockSequence->Icons.size()) : 0;
  const int index = saves.Save().LevelProgress.LevelIndex - 1;
  if (index < 0 || index >= count) return -1;
  // An empty entry is a level that unlocks nothing: it ends with the win window, not with a
  // new-item window that has no picture to show.
  return _unlockSequence->Icons[static_cast<std::size_t>(index)] ? index : -1;
}

std::shared_ptr<Engine::Sprite> NewItemUnlock::GetIcon(GameSaver& saves) const {
  const int index = Index(saves);
  if (index < 0) {
    Engine::Log::Error("NewItemUnlock: the last level unlocked no picture");
    return nullptr;
  }
  return _unlockSequence->Icons[static_cast<std::size_t>(index)];
}
