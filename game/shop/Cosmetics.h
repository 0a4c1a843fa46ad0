#pragma once
// What the player owns and wears of the cosmetics catalog, kept in the save record: ownership as
// the record's SellableData entries (one per bought item, keyed by the item's Id), and the item
// worn in each category in SaveGame::Equipped (category name -> item id).
//
// A class-level service over the runtime's GameSaver, as Currency is. A purchase is made whole or not at all:
// the price leaves the balance and the item is marked owned in one write of the save; when that
// write fails, both go back to what they were and the purchase reports NotSaved. Equipping is a
// look only: it applies at once and is kept when the save can be written.
//
// Asking whether an item is owned never writes the save: only a purchase creates an entry.

#include "engine/core/RuntimeEvent.h"
#include "game/save/CurrencyType.h"
#include "game/shop/CosmeticCatalog.h"

namespace Engine {
class Runtime;
}

namespace CosmeticsEvents {
struct Equipped;
struct Bought;
}  // namespace CosmeticsEvents

enum class PurchaseResult {
  Bought,
  AlreadyOwned,
  Locked,          // not on sale yet at the player's patient
  NotEnoughCoins,  // the balance is below the price (Currency::onNotEnoughCurrency is raised)
  NotSaved,        // the save could not be written: nothing changed
};

class Cosmetics {
 public:
  Cosmetics() = delete;

  // Raised after the item worn in a category changed (the views that show it repaint).
  static inline const Engine::RuntimeEvent<CosmeticsEvents::Equipped, CosmeticCategory> onEquipped;
  // Raised after an item was bought and saved.
  static inline const Engine::RuntimeEvent<CosmeticsEvents::Bought, const CosmeticItem&> onBought;

  // The one-based patient the player is at: the saved LevelIndex + 1.
  [[nodiscard]] static int PatientNumber(Engine::Runtime& runtime);
  // Standard items always; others once bought.
  [[nodiscard]] static bool IsOwned(Engine::Runtime& runtime, const CosmeticItem& item);
  // The item worn in `category`: the equipped one while it is in the catalog and owned, otherwise
  // the category's standard item (null only for a catalog without one).
  [[nodiscard]] static const CosmeticItem* Equipped(Engine::Runtime& runtime, const CosmeticCatalog& catalog,
                                                    CosmeticCategory category);
  [[nodiscard]] static bool IsEquipped(Engine::Runtime& runtime, const CosmeticCatalog& catalog,
                                       const CosmeticItem& item);

  // Buys `item` with coins of `currency` at the player's patient (see PurchaseResult). A bought
  // item is not equipped by the purchase.
  static PurchaseResult Buy(Engine::Runtime& runtime, const CosmeticItem& item,
                            CurrencyType currency = CurrencyType::Coins);
  // Wears an owned item in its category (false, changing nothing, for an item not owned).
  static bool Equip(Engine::Runtime& runtime, const CosmeticItem& item);
};
