#pragma once
// Items of the merge chains and the instruments they end in. Items are shared, read-only data
// assets compared by identity: one asset file is one object (the asset cache sees to it).

#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"

#include <memory>

class ItemData : public Engine::Asset {
 public:
  // The item's picture in inventory slots, target buttons and the operation list.
  [[nodiscard]] const std::shared_ptr<Engine::Sprite>& Icon() const { return _icon; }

  static void Describe(Engine::TypeBuilder<ItemData>& t);

 protected:
  std::shared_ptr<Engine::Sprite> _icon;
};

// An item that is also an instrument: names the template the operation creates when it starts.
class InstrumentData : public ItemData {
 public:
  // Shown on a target button while it cannot accept the instrument.
  std::shared_ptr<Engine::Sprite> DisabledIcon;
  // The instrument's object template (its root carries an Instrument component).
  [[nodiscard]] const std::shared_ptr<Engine::Prefab>& Item() const { return _item; }
  // For instruments made in code (tests, tools); authored ones read "Item".
  void SetItem(std::shared_ptr<Engine::Prefab> item) { _item = std::move(item); }

  static void Describe(Engine::TypeBuilder<InstrumentData>& t);

 private:
  std::shared_ptr<Engine::Prefab> _item;
};
