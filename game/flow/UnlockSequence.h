#pragma once
// What the patients of the campaign unlock, in play order: an instrument just before the patient
// that first needs it, a cosmetic of the shop between them, so that something new comes every few
// patients up to the last. Each unlock names the one-based number of the patient whose completion
// unlocks it; a patient without an entry unlocks nothing and ends with the win window.
//
// The instruments are authored here. The cosmetics come from the shop's catalog (Cosmetics): an
// item on sale from patient N on is announced as patient N - 1 is treated (or, when an instrument
// or an earlier cosmetic has that patient, at the next free one), with the catalog's name and
// picture, tinted in the item's colour. The standard items, on sale from the start, are never
// new. Cosmetic entries may also be authored here, naming their shop item.
//
// Icons is the picture of each level by its zero-based index (entry k: what completing the level
// with index k unlocked, null for none), made from the unlocks when the asset is read.
//
// To extend the campaign: a new instrument gets an entry of kind Instrument at the number of the
// patient before the first one using it; cosmetics fill the stretches between, by their
// UnlockLevel in the catalog (no stretch of more than five patients may unlock nothing: the
// content tests check it against the level list and name the stretch or the entry to move).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/operations/ItemData.h"
#include "game/shop/CosmeticCatalog.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class UnlockKind : unsigned char { Instrument, Cosmetic };

namespace Engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<UnlockKind> {
  static constexpr std::pair<std::string_view, UnlockKind> Values[] = {{"Instrument", UnlockKind::Instrument},
                                                                       {"Cosmetic", UnlockKind::Cosmetic}};
};
}  // namespace Engine

// One unlock of the sequence.
struct ItemUnlock {
  int Level = 0;  // one-based number of the patient whose completion unlocks it
  UnlockKind Kind = UnlockKind::Instrument;
  std::string Name;         // "Tweezers"
  std::string Description;  // what it does ("Pull out shards"); a cosmetic's window says it is in the shop
  std::shared_ptr<Engine::Sprite> Icon;
  Engine::Color Tint = Engine::Color::White();  // the picture's colour (a cosmetic's own)
  // An instrument's unlock: the instruments it brings (two for a kit used together).
  std::vector<std::shared_ptr<InstrumentData>> Instruments;
  // A cosmetic's unlock: its id in the shop.
  std::string Sellable;

  static void Describe(Engine::TypeBuilder<ItemUnlock>& t);
};

class UnlockSequence : public Engine::Asset {
 public:
  std::vector<ItemUnlock> Unlocks;
  // The shop's catalog whose items go on sale during the campaign (optional).
  std::shared_ptr<CosmeticCatalog> Cosmetics;
  // Derived from Unlocks when read (see above).
  std::vector<std::shared_ptr<Engine::Sprite>> Icons;

  // The unlock of the level with zero-based index `levelIndex`, or null.
  [[nodiscard]] const ItemUnlock* UnlockAt(int levelIndex) const;

  // Adds the catalog's cosmetics to Unlocks and builds Icons; an unlock without a picture, before
  // patient 1 or sharing its patient with another is an authoring fault, logged, and the later of
  // two on one patient is left out.
  void OnLoaded() override;

  static void Describe(Engine::TypeBuilder<UnlockSequence>& t);

 private:
  std::vector<int> _byLevel;  // index into Unlocks per level index, -1 for none
};
