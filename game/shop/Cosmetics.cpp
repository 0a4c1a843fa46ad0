/*
 * Joins the catalog's items with the save record, working out each answer from the record as it
 * stands and keeping no copy of its own. Buy runs its checks first, then changes the balance and
 * lets the entry write the save, and raises its events only after that write has succeeded. Equip
 * changes the record, asks for a save and then raises its event, so listeners that read the record
 * back see the new choice.
 */
#include "game/shop/Cosmetics.h"

#include "game/save/GameSaver.h"
#include "game/ui/Currency.h"

#include <string>

namespace {

std::string CategoryKey(CosmeticCategory category) {
  for (const auto& [name, value] : Engine::EnumNames<CosmeticCategory>::Values)
    if (value == category) return std::string(name);
  return {};
}

}  // namespace

int Cosmetics::PatientNumber(Engine::Runtime& runtime) {
  return GameSaver::Of(runtime).Save().LevelProgress.LevelIndex + 1;
}

bool Cosmetics::IsOwned(Engine::Runtime& runtime, const CosmeticItem& item) {
  if (item.IsStandard()) return true;
  const SellableData* entry = GameSaver::Of(runtime).FindSellableData(item.Id);
  return entry != nullptr && entry->Has;
}

const CosmeticItem* Cosmetics::Equipped(Engine::Runtime& runtime, const CosmeticCatalog& catalog,
                                        CosmeticCategory category) {
  const auto& worn = GameSaver::Of(runtime).Save().Equipped;
  // The stored id is checked again on each read: an id that left the catalog, belongs to another
  // category or is not owned falls through to the standard item, and the record is left as it is.
  if (auto it = worn.find(CategoryKey(category)); it != worn.end()) {
    const CosmeticItem* item = catalog.Find(it->second);
    if (item != nullptr && item->Category == category && IsOwned(runtime, *item)) return item;
  }
  return catalog.Standard(category);
}

// Compares addresses, so `item` must be the object inside `catalog`; a copy with the same Id does
// not count as worn.
bool Cosmetics::IsEquipped(Engine::Runtime& runtime, const CosmeticCatalog& catalog, const CosmeticItem& item) {
  return Equipped(runtime, catalog, item.Category) == &item;
}

PurchaseResult Cosmetics::Buy(Engine::Runtime& runtime, const CosmeticItem& item, CurrencyType currency) {
  if (IsOwned(runtime, item)) return PurchaseResult::AlreadyOwned;
  if (!item.IsUnlockedAt(PatientNumber(runtime))) return PurchaseResult::Locked;
  GameSaver& saves = GameSaver::Of(runtime);
  CurrencyData& balance = saves.GetCurrencyData(currency);
  if (balance.Value < item.Price) {
    Currency::NotEnoughCurrency(runtime, currency);
    return PurchaseResult::NotEnoughCoins;
  }
  SellableData& entry = saves.GetSellableData(item.Id);
  // The balance and the ownership go out in Buy's one write; a failed write takes both back.
  const int before = balance.Value;
  // With 120 coins and a price of 50, the record already holds 70 when the entry writes it; if the
  // write fails, 120 is put back and no event is raised.
  balance.Value = before - item.Price;
  if (!entry.Buy(saves)) {
    balance.Value = before;
    return PurchaseResult::NotSaved;
  }
  Currency::onValueChange.Of(runtime).Raise(currency);
  onBought.Of(runtime).Raise(item);
  return PurchaseResult::Bought;
}

bool Cosmetics::Equip(Engine::Runtime& runtime, const CosmeticItem& item) {
  if (!IsOwned(runtime, item)) return false;
  GameSaver& saves = GameSaver::Of(runtime);
  saves.Save().Equipped[CategoryKey(item.Category)] = item.Id;
  saves.SaveChanged();
  onEquipped.Of(runtime).Raise(item.Category);
  return true;
}
