/*
 * Turns authored unlocks and the shop's catalog into one table that can be looked up by level.
 * OnLoaded appends an entry for each cosmetic that is not standard and goes on sale from patient 2
 * or later, then fills _byLevel and Icons, two arrays of equal length indexed by level from zero.
 * UnlockAt answers from _byLevel and therefore finds nothing until OnLoaded has run. Since
 * _byLevel stores positions in Unlocks, that list must not be reordered or shortened afterwards.
 */
#include "game/flow/UnlockSequence.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <set>

void ItemUnlock::Describe(Engine::TypeBuilder<ItemUnlock>& t) {
  t.Field("Level", &ItemUnlock::Level)
      .Field("Kind", &ItemUnlock::Kind)
      .Field("Name", &ItemUnlock::Name)
      .Field("Description", &ItemUnlock::Description)
      .Field("Icon", &ItemUnlock::Icon)
      .Field("Tint", &ItemUnlock::Tint)
      .Field("Instruments", &ItemUnlock::Instruments)
      .Field("Sellable", &ItemUnlock::Sellable);
}

void UnlockSequence::Describe(Engine::TypeBuilder<UnlockSequence>& t) {
  t.Field("Unlocks", &UnlockSequence::Unlocks).Field("Cosmetics", &UnlockSequence::Cosmetics);
}

// Levels outside the table, such as those after the last unlock, give null just like levels
// without an entry. The returned pointer points into Unlocks and is lost if that vector
// reallocates.
const ItemUnlock* UnlockSequence::UnlockAt(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= static_cast<int>(_byLevel.size())) return nullptr;
  const int entry = _byLevel[static_cast<std::size_t>(levelIndex)];
  return entry < 0 ? nullptr : &Unlocks[static_cast<std::size_t>(entry)];
}

void UnlockSequence::OnLoaded() {
  if (Cosmetics) {
    // A cosmetic is announced as the patient before its first day on sale is treated, or, when
    // another unlock has that patient, at the next patient that has none: it is on sale by then.
    std::set<int> taken;
    // Authored entries reserve their patients first, so a catalog item can never displace one.
    for (const ItemUnlock& unlock : Unlocks) taken.insert(unlock.Level);
    std::vector<const CosmeticItem*> items;
    for (const CosmeticItem& item : Cosmetics->Items)
      if (!item.IsStandard() && item.UnlockLevel >= 2) items.push_back(&item);
    // Items with the same UnlockLevel keep their catalog order, which decides who gets the earlier
    // patient.
    std::stable_sort(items.begin(), items.end(),
                     [](const CosmeticItem* a, const CosmeticItem* b) { return a->UnlockLevel < b->UnlockLevel; });
    for (const CosmeticItem* item : items) {
      // With patient 4 taken, two items of UnlockLevel 5 both start at 4 and end up at 5 and 6.
      // There is no upper limit, so an item may land past the end of the campaign.
      int patient = item->UnlockLevel - 1;
      while (!taken.insert(patient).second) ++patient;
      ItemUnlock& unlock = Unlocks.emplace_back();
      unlock.Level = patient;
      unlock.Kind = UnlockKind::Cosmetic;
      unlock.Name = item->Name;
      unlock.Icon = item->Icon;
      unlock.Tint = item->Color;
      unlock.Sellable = item->Id;
    }
  }
  int last = 0;
  for (const ItemUnlock& unlock : Unlocks) last = std::max(last, unlock.Level);
  // The highest Level sets the size, so every Level from 1 up has a slot and the index below stays
  // in range. Without unlocks both arrays are empty.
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
    // Only entries that passed both checks get here, so each unlock returned by UnlockAt has a
    // picture, and Icons agrees with it.
    _byLevel[index] = static_cast<int>(i);
    Icons[index] = unlock.Icon;
  }
}
