/*
 * Answers questions about the item list by scanning it from front to back, so the authored order
 * decides which match wins and how the results are ordered. The pointers handed out lead into
 * Items itself and hold only while that vector is neither changed nor destroyed. The unlock
 * queries pass over items of price 0. OnLoaded walks the same list and only logs what is wrong: a
 * faulty item stays in place, and the queries still meet it.
 */
#include "game/shop/CosmeticCatalog.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"

#include <set>

void CosmeticItem::Describe(Engine::TypeBuilder<CosmeticItem>& t) {
  t.Field("Id", &CosmeticItem::Id)
      .Field("Name", &CosmeticItem::Name)
      .Field("Category", &CosmeticItem::Category)
      .Field("Price", &CosmeticItem::Price)
      .Field("UnlockLevel", &CosmeticItem::UnlockLevel)
      .Field("Color", &CosmeticItem::Color)
      .Field("Floor", &CosmeticItem::Floor)
      .Field("Icon", &CosmeticItem::Icon);
}

void CosmeticCatalog::Describe(Engine::TypeBuilder<CosmeticCatalog>& t) {
  t.Field("Items", &CosmeticCatalog::Items);
}

const CosmeticItem* CosmeticCatalog::Find(std::string_view id) const {
  for (const CosmeticItem& item : Items)
    if (item.Id == id) return &item;
  return nullptr;
}

const CosmeticItem* CosmeticCatalog::Standard(CosmeticCategory category) const {
  for (const CosmeticItem& item : Items)
    if (item.Category == category && item.IsStandard()) return &item;
  return nullptr;
}

std::vector<const CosmeticItem*> CosmeticCatalog::InCategory(CosmeticCategory category) const {
  std::vector<const CosmeticItem*> found;
  for (const CosmeticItem& item : Items)
    if (item.Category == category) found.push_back(&item);
  return found;
}

std::vector<const CosmeticItem*> CosmeticCatalog::UnlockingAt(int patientNumber) const {
  std::vector<const CosmeticItem*> found;
  for (const CosmeticItem& item : Items)
    if (!item.IsStandard() && item.UnlockLevel == patientNumber) found.push_back(&item);
  return found;
}

// Here next == 0 stands for no candidate yet. With unlock levels 3, 8 and 5 and patient 3, the 3
// is passed over, 8 is taken, then 5 replaces it and is returned.
int CosmeticCatalog::NextUnlockAfter(int patientNumber) const {
  int next = 0;
  for (const CosmeticItem& item : Items)
    if (!item.IsStandard() && item.UnlockLevel > patientNumber && (next == 0 || item.UnlockLevel < next))
      next = item.UnlockLevel;
  return next;
}

void CosmeticCatalog::OnLoaded() {
  std::set<std::string> ids;
  for (const CosmeticItem& item : Items) {
    // An empty id never enters the set, so two items without ids are each reported as having none,
    // not as a repeated id.
    if (item.Id.empty())
      Engine::Log::Error("Cosmetics '{}': an item ('{}') has no id", AssetName(), item.Name);
    else if (!ids.insert(item.Id).second)
      Engine::Log::Error("Cosmetics '{}': the id '{}' is used twice", AssetName(), item.Id);
    if (item.Price < 0) Engine::Log::Error("Cosmetics '{}': '{}' has a negative price", AssetName(), item.Id);
    if (item.UnlockLevel < 1) Engine::Log::Error("Cosmetics '{}': '{}' unlocks before patient 1", AssetName(), item.Id);
  }
  for (const auto& [name, category] : Engine::EnumNames<CosmeticCategory>::Values)
    if (Standard(category) == nullptr)
      Engine::Log::Error("Cosmetics '{}': {} has no standard item (price 0)", AssetName(), name);
}
