#pragma once
// The shop: the cosmetics catalog in a grid, one row per category (gloves, scrubs, instrument
// finishes, theatres), each item a cell showing its picture in its colour and its state: its
// price while for sale, "Level N" with a lock while not yet on sale, a check once owned and a
// green ring on what is worn. A press on a cell selects it; the line under the grid names the
// selected item and says what the action button will do: buy it (the price), wear it, or
// nothing (worn already, or locked until its level).
//
// Buying goes through Cosmetics::Buy (the coins and the ownership in one write of the save; a
// purchase the save cannot hold is not made, and the line says so). Too few coins flash the
// balance (Currency::onNotEnoughCurrency) and say so on the line. Every purchase goes to the
// analytics trace: {"event":"resource","flow":"sink","currency":"coins","amount":A,"item":ID}.
//
// The cells are made from _cellPrefab under the _rows (in category order) the first time the
// window is shown, and repainted whenever it is shown and after each press. Cells and the
// selection point into the catalog's items, which the window keeps alive (it holds the catalog).
//
// A row shows _perPage cells at a time; its page buttons (_previousPages/_nextPages, one each per
// row, shown only while there is a page that way) turn it. On opening, each row turns to the page
// of its first item for sale, else to the one worn, so that what is new is in view.

#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/CosmeticCatalog.h"
#include "game/shop/Cosmetics.h"
#include "game/ui/AbstractButton.h"

#include <memory>
#include <string>
#include <vector>

class ShopWindow;

// One cell of the shop's grid (the root of the cell template).
class ShopItemCell : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  enum class State { ForSale, Locked, Owned, Worn };

  void Bind(ShopWindow& shop, const CosmeticItem& item);
  void Show(State state, bool selected, const std::string& label);
  [[nodiscard]] const CosmeticItem* Item() const { return _item; }
  [[nodiscard]] State Shown() const { return _state; }

  static void Describe(Engine::TypeBuilder<ShopItemCell>& t);

 protected:
  void OnButtonClick() override;

 private:
  Engine::Ref<Engine::Ui::Image> _icon;
  Engine::Ref<Engine::Ui::Text> _label;
  Engine::Ref<Engine::SceneObject> _coin;
  Engine::Ref<Engine::SceneObject> _lock;
  Engine::Ref<Engine::SceneObject> _owned;
  Engine::Ref<Engine::SceneObject> _worn;
  Engine::Ref<Engine::SceneObject> _selected;
  float _lockedAlpha = 0.35f;
  Engine::Ref<ShopWindow> _shop;
  const CosmeticItem* _item = nullptr;
  State _state = State::ForSale;
};

// A button beside a row of the shop's grid that turns the row a page back (_step -1) or on (+1).
class ShopPageButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<ShopPageButton>& t);

 protected:
  void OnButtonClick() override;

 private:
  Engine::Ref<ShopWindow> _shop;
  int _row = 0;
  int _step = 1;
};

// The shop window's action button: buys or wears the selected item.
class ShopActionButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<ShopActionButton>& t);

 protected:
  void OnButtonClick() override;

 private:
  Engine::Ref<ShopWindow> _shop;
};

class ShopWindow : public Engine::Component {
 public:
  void Construct(std::shared_ptr<CosmeticCatalog> catalog) { _catalog = std::move(catalog); }

  void Select(const CosmeticItem& item);
  // Buys the selected item when it is for sale, wears it when it is owned.
  void Act();
  // Turns a row of the grid `step` pages on (back when negative), within its pages.
  void TurnPage(int row, int step);

  [[nodiscard]] int PageOf(int row) const;
  [[nodiscard]] int PageCount(int row) const;

  [[nodiscard]] const CosmeticItem* Selected() const { return _selected; }
  [[nodiscard]] const std::vector<Engine::Ref<ShopItemCell>>& Cells() const { return _cells; }
  // The outcome of the last purchase tried (none before the first).
  [[nodiscard]] const PurchaseResult* LastPurchase() const { return _hasPurchase ? &_lastPurchase : nullptr; }

  static void Describe(Engine::TypeBuilder<ShopWindow>& t);

 protected:
  void OnActivate() override;

 private:
  void Build();
  void Refresh();
  [[nodiscard]] ShopItemCell::State StateOf(const CosmeticItem& item) const;
  void Report(const CosmeticItem& item) const;
  void OpenPages();
  [[nodiscard]] int RowOf(const CosmeticItem& item) const { return static_cast<int>(item.Category); }
  [[nodiscard]] int SlotOf(const CosmeticItem& item) const;

  std::shared_ptr<CosmeticCatalog> _catalog;
  std::shared_ptr<Engine::Prefab> _cellPrefab;
  std::vector<Engine::Ref<Engine::Ui::RectTransform>> _rows;
  std::vector<Engine::Ref<Engine::SceneObject>> _previousPages;
  std::vector<Engine::Ref<Engine::SceneObject>> _nextPages;
  int _perPage = 5;
  Engine::Ref<Engine::Ui::Text> _name;
  Engine::Ref<Engine::Ui::Text> _status;
  Engine::Ref<Engine::Ui::Button> _action;
  Engine::Ref<Engine::Ui::Text> _actionText;
  // Texts; {0} is a price or a level number.
  std::string _lockedLabel = "Level {0}";
  std::string _ownedLabel = "Owned";
  std::string _wornLabel = "In use";
  std::string _lockedStatus = "Unlocks at level {0}";
  std::string _forSaleStatus = "{0} coins";
  std::string _ownedStatus = "Yours: tap to use it";
  std::string _wornStatus = "In use";
  std::string _shortStatus = "Not enough coins yet";
  std::string _notSavedStatus = "Could not save: nothing was bought";
  std::string _buyAction = "BUY {0}";
  std::string _equipAction = "USE";
  std::string _wornAction = "IN USE";
  std::string _lockedAction = "LOCKED";

  std::vector<Engine::Ref<ShopItemCell>> _cells;
  std::vector<int> _slots;     // each cell's place in its row, by cell
  std::vector<int> _rowSizes;  // cells in each row
  std::vector<int> _pages;     // the page each row shows
  const CosmeticItem* _selected = nullptr;
  std::string _note;  // a one-off status (not enough coins, not saved) until the next selection
  PurchaseResult _lastPurchase = PurchaseResult::Bought;
  bool _hasPurchase = false;
  bool _built = false;
};

// A badge on the hub's shop button: shown while something the player has not got is on sale and
// affordable with the coins in hand, so a player learns that the patients' pay buys something.
// It looks again when it is shown, when a balance changes and after each purchase.
class ShopBadge : public Engine::Component {
 public:
  void Construct(std::shared_ptr<CosmeticCatalog> catalog) { _catalog = std::move(catalog); }
  // Whether anything is for sale at a price the player can pay now.
  [[nodiscard]] bool SomethingAffordable() const;

  static void Describe(Engine::TypeBuilder<ShopBadge>& t);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Refresh();
  void OnBalance(CurrencyType) { Refresh(); }
  void OnBought(const CosmeticItem&) { Refresh(); }

  std::shared_ptr<CosmeticCatalog> _catalog;
  Engine::Ref<Engine::SceneObject> _badge;
  CurrencyType _type = CurrencyType::Coins;
  bool _subscribed = false;
};
