#pragma once
// What the level just completed unlocked. Read after the completion has advanced the saved level
// index, so the level just completed is (saved index - 1). One per game scene, made by the
// scene's container with the sequence of its services installer. Levels past the sequence (a
// later round among them: the index counts on) unlock nothing.

#include "engine/di/Arguments.h"
#include "game/flow/UnlockSequence.h"

#include <memory>

class GameSaver;

class NewItemUnlock {
 public:
  using Inject = Engine::Di::Ctor<std::shared_ptr<UnlockSequence>>;
  explicit NewItemUnlock(std::shared_ptr<UnlockSequence> unlockSequence) : _unlockSequence(std::move(unlockSequence)) {}

  // The index into the sequence's Icons of what the level just completed unlocked: (the level
  // index saved in `saves` - 1) when that level has an unlock, otherwise -1 (also for a saved
  // index of 0 and without a sequence).
  [[nodiscard]] int Index(GameSaver& saves) const;
  // The unlocked picture; null (logged) when Index() is -1, which callers check first.
  [[nodiscard]] std::shared_ptr<Engine::Sprite> GetIcon(GameSaver& saves) const;
  // The unlock itself (name, what it does, kind), or null when nothing was unlocked.
  [[nodiscard]] const ItemUnlock* GetUnlock(GameSaver& saves) const;

 private:
  std::shared_ptr<UnlockSequence> _unlockSequence;
};
