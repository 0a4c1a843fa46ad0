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

int Cosmetics::PatientNumber() {
  return GameSaver::Save().LevelProgress.LevelIndex + 1;
}

bool Cosmetics::IsOwned(const CosmeticItem& item) {
  if (item.IsStandard()) return true;
  const SellableData* entry = GameSaver::FindSellableData(item.Id);
  return entry != nullptr && entry->Has;
}

const CosmeticItem* Cosmetics::Equipped(const CosmeticCatalog& catalog, CosmeticCategory category) {
  const auto& worn = GameSaver::Save().Equipped;
  if (auto it = worn.find(CategoryKey(category)); it != worn.end()) {
    const CosmeticItem* item = catalog.Find(it->second);
    if (item != nullptr && item->Category == category && IsOwned(*item)) return item;
  }
  return catalog.Standard(category);
}

bool Cosmetics::IsEquipped(const CosmeticCatalog& catalog, const CosmeticItem& item) {
  return Equipped(catalog, item.Category) == &item;
}

PurchaseResult Cosmetics::Buy(const CosmeticItem& item, CurrencyType currency) {
  if (IsOwned(item)) return PurchaseResult::AlreadyOwned;
  if (!item.IsUnlockedAt(PatientNumber())) return PurchaseResult::Locked;
  CurrencyData& balance = GameSaver::GetCurrencyData(currency);
  if (balance.Value < item.Price) {
    Currency::NotEnoughCurrency(currency);
    return PurchaseResult::NotEnoughCoins;
  }
  SellableData& entry = GameSaver::GetSellableData(item.Id);
  // The balance and the ownership go out in Buy's one write; a failed write takes both back.
  const int before = balance.Value;
  balance.Value = before - item.Price;
  if (!entry.Buy()) {
    balance.Value = before;
    return PurchaseResult::NotSaved;
  }
  Currency::onValueChange.Raise(currency);
  onBought.Raise(item);
  return PurchaseResult::Bought;
}

bool Cosmetics::Equip(const CosmeticItem& item) {
  if (!IsOwned(item)) return false;
  GameSaver::Save().Equipped[CategoryKey(item.Category)] = item.Id;
  GameSaver::SaveChanged();
  onEquipped.Raise(item.Category);
  return true;
}
