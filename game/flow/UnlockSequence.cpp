#include "game/flow/UnlockSequence.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>

void ItemUnlock::Describe(Engine::TypeBuilder<ItemUnlock>& t) {
  t.Field("Level", &ItemUnlock::Level)
      .Field("Kind", &ItemUnlock::Kind)
      .Field("Name", &ItemUnlock::Name)
      .Field("Description", &ItemUnlock::Description)
      .Field("Icon", &ItemUnlock::Icon)
      .Field("Instruments", &ItemUnlock::Instruments)
      .Field("Sellable", &ItemUnlock::Sellable);
}

void UnlockSequence::Describe(Engine::TypeBuilder<UnlockSequence>& t) {
  t.Field("Unlocks", &UnlockSequence::Unlocks);
}

const ItemUnlock* UnlockSequence::UnlockAt(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= static_cast<int>(_byLevel.size())) return nullptr;
  const int entry = _byLevel[static_cast<std::size_t>(levelIndex)];
  return entry < 0 ? nullptr : &Unlocks[static_cast<std::size_t>(entry)];
}

void UnlockSequence::OnLoaded() {
  int last = 0;
  for (const ItemUnlock& unlock : Unlocks) last = std::max(last, unlock.Level);
  _byLevel.assign(static_cast<std::size_t>(last), -1);
  Icons.assign(static_cast<std::size_t>(last), nullptr);
  for (std::size_t i = 0; i < Unlocks.size(); ++i) {
    const ItemUnlock& unlock = Unlocks[i];
    if (unlock.Level < 1 || !unlock.Icon) {
      Engine::Log::Error("UnlockSequence '{}': the unlock \"{}\" {}", AssetPath(), unlock.Name,
                         unlock.Level < 1 ? "names no patient (Level below 1)" : "has no picture");
      continue;
    }
    const auto index = static_cast<std::size_t>(unlock.Level - 1);
    if (_byLevel[index] >= 0) {
      Engine::Log::Error("UnlockSequence '{}': patient {} unlocks both \"{}\" and \"{}\"; the second is left out",
                         AssetPath(), unlock.Level, Unlocks[static_cast<std::size_t>(_byLevel[index])].Name,
                         unlock.Name);
      continue;
    }
    _byLevel[index] = static_cast<int>(i);
    Icons[index] = unlock.Icon;
  }
}
