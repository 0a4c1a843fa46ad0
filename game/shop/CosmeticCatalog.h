#pragma once
// The cosmetics a player can buy in the shop: glove colours, scrub colours, instrument finishes
// and theatre rooms. The catalog is a data asset (assets/shop/Cosmetics.json) listing every item
// once, in the order the shop shows them; an item's Id is the key of its ownership entry in the
// save (a SellableData of the same Id).
//
// Each category has one standard item (Price 0): the look a new player has. It is owned from the
// start, needs no save entry and is what a category shows while nothing else is equipped.
//
// An item is on sale from patient UnlockLevel on (one-based, as the level label counts), that is
// once the saved LevelIndex + 1 reaches it; before that the shop shows it locked. Queries here
// read only the catalog; what the player owns and wears is Cosmetics' business (Cosmetics.h).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class CosmeticCategory { Gloves, Scrubs, Instruments, Theatre };

namespace Engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<CosmeticCategory> {
  static constexpr std::pair<std::string_view, CosmeticCategory> Values[] = {
      {"Gloves", CosmeticCategory::Gloves},
      {"Scrubs", CosmeticCategory::Scrubs},
      {"Instruments", CosmeticCategory::Instruments},
      {"Theatre", CosmeticCategory::Theatre}};
};
}  // namespace Engine

class CosmeticItem {
 public:
  std::string Id;    // the save's SellableData id; unique in the catalog
  std::string Name;  // shown to the player ("Navy scrubs")
  CosmeticCategory Category = CosmeticCategory::Gloves;
  int Price = 0;        // coins; 0 marks the category's standard item
  int UnlockLevel = 1;  // one-based patient number from which the item is on sale
  // The tint the item gives what it dresses: multiplied into the hands, sleeves and instruments;
  // for a theatre, the room's colour behind the patient.
  Engine::Color Color = Engine::Color::White();
  // A theatre's floor colour (the pattern under the table); unused by the other categories.
  Engine::Color Floor = Engine::Color::White();
  std::shared_ptr<Engine::Sprite> Icon;  // the shop's and the unlock window's picture, tinted by Color

  [[nodiscard]] bool IsStandard() const { return Price == 0; }
  // On sale when the player is at (or past) the one-based patient `patientNumber`.
  [[nodiscard]] bool IsUnlockedAt(int patientNumber) const { return patientNumber >= UnlockLevel; }

  static void Describe(Engine::TypeBuilder<CosmeticItem>& t);
};

class CosmeticCatalog : public Engine::Asset {
 public:
  std::vector<CosmeticItem> Items;

  // The item with that id, or null.
  [[nodiscard]] const CosmeticItem* Find(std::string_view id) const;
  // The category's standard item (its first item of price 0), or null when the catalog has none.
  [[nodiscard]] const CosmeticItem* Standard(CosmeticCategory category) const;
  // The items of a category, in catalog order.
  [[nodiscard]] std::vector<const CosmeticItem*> InCategory(CosmeticCategory category) const;
  // The items that go on sale exactly at patient `patientNumber` (one-based), in catalog order:
  // what a player finds new in the shop when that patient comes up. Standard items never do.
  [[nodiscard]] std::vector<const CosmeticItem*> UnlockingAt(int patientNumber) const;
  // The first patient number after `patientNumber` at which something goes on sale; 0 when
  // nothing does any more.
  [[nodiscard]] int NextUnlockAfter(int patientNumber) const;

  // Authoring faults (a repeated or empty id, a category without a standard item, a negative
  // price, an unlock level below 1) are logged once, naming the item, when the file is read.
  void OnLoaded() override;

  static void Describe(Engine::TypeBuilder<CosmeticCatalog>& t);
};
