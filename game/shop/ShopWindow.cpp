/*
 * Runs the shop window, its cells and buttons, and a separate badge that tells when something can
 * be bought. Activation builds the cells once, settles the selection and each row's page, and then
 * paints. Clicks arrive at Select, TurnPage or Act, which change the window's state and end in
 * Refresh, where labels, marks and page buttons are painted. An item's state is worked out anew
 * from the save each time, so nothing has to be kept in step with it. _cells and _slots grow
 * together, and one index serves both.
 */
#include "game/shop/ShopWindow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "game/ui/Currency.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// An authored text with {0} filled in; a text that is no valid format is shown as written.
std::string Filled(const std::string& text, int value) {
  try {
    // The text is known only at run time, so fmt checks it here and throws on a bad format;
    // fmt::runtime is what allows such a text.
    return fmt::format(fmt::runtime(text), value);
  } catch (const fmt::format_error&) {
    return text;
  }
}

void ShowIf(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Keeps the item's address and not a copy, so the catalog must outlive the cell and its list must
// not change. The icon's colour is left to Show, since it depends on the state.
void ShopItemCell::Bind(ShopWindow& shop, const CosmeticItem& item) {
  _shop = Engine::Ref<ShopWindow>(&shop);
  _item = &item;
  if (Engine::Ui::Image* icon = _icon.Get()) icon->SetSprite(item.Icon);
}

// The four state marks exclude each other, while the selection mark is independent of them. A
// locked item keeps its tint and only fades to _lockedAlpha.
void ShopItemCell::Show(State state, bool selected, const std::string& label) {
  _state = state;
  if (Engine::Ui::Image* icon = _icon.Get(); icon != nullptr && _item != nullptr)
    icon->SetColor(_item->Color.WithAlpha(state == State::Locked ? _lockedAlpha : 1));
  if (Engine::Ui::Text* text = _label.Get()) text->SetText(label);
  ShowIf(_coin, state == State::ForSale);
  ShowIf(_lock, state == State::Locked);
  ShowIf(_owned, state == State::Owned);
  ShowIf(_worn, state == State::Worn);
  ShowIf(_selected, selected);
}

void ShopItemCell::OnButtonClick() {
  ShopWindow* shop = _shop.Get();
  if (shop != nullptr && _item != nullptr) shop->Select(*_item);
}

void ShopPageButton::OnButtonClick() {
  if (ShopWindow* shop = _shop.Get()) shop->TurnPage(_row, _step);
}

void ShopActionButton::OnButtonClick() {
  if (ShopWindow* shop = _shop.Get()) shop->Act();
}

// Build has to come first, because OpenPages finds items through their cells. The selection is
// kept from one visit to the next; the note about a failed purchase is not.
void ShopWindow::OnActivate() {
  Build();
  if (_selected == nullptr && _catalog) {
    // Open on what the player can buy next, else on the gloves worn.
    for (const CosmeticItem& item : _catalog->Items)
      if (StateOf(item) == ShopItemCell::State::ForSale) {
        // ForSale means unlocked and not owned, whatever the balance, so this can be an item the
        // player cannot pay for yet.
        _selected = &item;
        break;
      }
    if (_selected == nullptr) _selected = Cosmetics::Equipped(GetRuntime(), *_catalog, CosmeticCategory::Gloves);
  }
  _note.clear();
  OpenPages();
  Refresh();
}

// Turns each row to its first item for sale, else to the worn item, else to page 0. Cells stand in
// catalog order, so the first match is the earliest one in the catalog; a worn item met earlier is
// only remembered, as an item for sale may still follow.
void ShopWindow::OpenPages() {
  _pages.assign(_rows.size(), 0);
  const int perPage = std::max(1, _perPage);
  for (std::size_t row = 0; row < _rows.size(); ++row) {
    const CosmeticItem* shown = nullptr;
    for (const Engine::Ref<ShopItemCell>& cell : _cells) {
      const CosmeticItem* item = cell.Get() != nullptr ? cell->Item() : nullptr;
      if (item == nullptr || RowOf(*item) != static_cast<int>(row)) continue;
      const ShopItemCell::State state = StateOf(*item);
      if (state == ShopItemCell::State::ForSale) {
        shown = item;
        break;
      }
      if (state == ShopItemCell::State::Worn && shown == nullptr) shown = item;
    }
    // Whole-number division turns a slot into a page: slot 7 with 3 cells per page is on page 2,
    // counted from 0.
    if (shown != nullptr) _pages[row] = SlotOf(*shown) / perPage;
  }
  // A selection kept from an earlier visit stays in view.
  if (_selected != nullptr && RowOf(*_selected) >= 0 && static_cast<std::size_t>(RowOf(*_selected)) < _pages.size())
    _pages[static_cast<std::size_t>(RowOf(*_selected))] = SlotOf(*_selected) / perPage;
}

// An item without a cell gives 0, which leads to the first page.
int ShopWindow::SlotOf(const CosmeticItem& item) const {
  for (std::size_t i = 0; i < _cells.size() && i < _slots.size(); ++i)
    if (const ShopItemCell* cell = _cells[i].Get(); cell != nullptr && cell->Item() == &item) return _slots[i];
  return 0;
}

int ShopWindow::PageOf(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < _pages.size() ? _pages[static_cast<std::size_t>(row)] : 0;
}

int ShopWindow::PageCount(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= _rowSizes.size()) return 1;
  const int perPage = std::max(1, _perPage);
  // Rounds up: 7 items at 3 per page give (7 + 2) / 3 = 3 pages, and 6 items give 2. An empty row
  // still counts as one page, which keeps the upper bound in TurnPage from going below 0.
  return std::max(1, (_rowSizes[static_cast<std::size_t>(row)] + perPage - 1) / perPage);
}

void ShopWindow::TurnPage(int row, int step) {
  if (row < 0 || static_cast<std::size_t>(row) >= _pages.size()) return;
  int& page = _pages[static_cast<std::size_t>(row)];
  // On the last of 3 pages, page 2, a step of 1 gives 3 and is brought back to 2.
  page = std::clamp(page + step, 0, PageCount(row) - 1);
  Refresh();
}

void ShopWindow::Build() {
  if (_built) return;
  // Set before the checks, so a build that stops early is not tried again and its error is logged
  // once per window.
  _built = true;
  if (!_catalog) {
    Engine::Log::Error("ShopWindow '{}': no cosmetics catalog is bound; the shop is empty", Name());
    return;
  }
  if (!_cellPrefab) {
    Engine::Log::Error("ShopWindow '{}': no cell template is set", Name());
    return;
  }
  for (const CosmeticItem& item : _catalog->Items) {
    // The category's enum value is the row's index, so _rows must follow the order of the enum.
    const auto row = static_cast<std::size_t>(item.Category);
    Engine::Ui::RectTransform* parent = row < _rows.size() ? _rows[row].Get() : nullptr;
    if (parent == nullptr) {
      Engine::Log::Error("ShopWindow '{}': no row for '{}'; it is not shown", Name(), item.Id);
      continue;
    }
    Engine::SceneObject* made = Engine::Instantiate(*_cellPrefab, &parent->Owner());
    ShopItemCell* cell = made != nullptr ? made->GetComponent<ShopItemCell>() : nullptr;
    // The loop ends here because each further copy of the template would lack the component too;
    // the object just made is removed so that no dead cell stays in the row.
    if (cell == nullptr) {
      Engine::Log::Error("ShopWindow '{}': the cell template has no ShopItemCell", Name());
      if (made != nullptr) Engine::SceneObject::Destroy(made);
      return;
    }
    cell->Bind(*this, item);
    _cells.emplace_back(cell);
    // Only the first pass grows the list; later calls ask for the same size and leave the counts
    // alone.
    _rowSizes.resize(_rows.size(), 0);
    // The count before the increment is the item's slot: the third item of a row gets slot 2 and
    // leaves the row size at 3.
    _slots.push_back(_rowSizes[row]++);
  }
}

// The order of the tests matters. A worn item is owned as well, so Worn is asked first, and an
// owned item is never shown as locked even when its unlock level lies above the player's patient.
// The catalog must be set, as it is dereferenced without a check.
ShopItemCell::State ShopWindow::StateOf(const CosmeticItem& item) const {
  if (Cosmetics::IsEquipped(GetRuntime(), *_catalog, item)) return ShopItemCell::State::Worn;
  if (Cosmetics::IsOwned(GetRuntime(), item)) return ShopItemCell::State::Owned;
  if (!item.IsUnlockedAt(Cosmetics::PatientNumber(GetRuntime()))) return ShopItemCell::State::Locked;
  return ShopItemCell::State::ForSale;
}

// The address is kept and later compared with the cells' items, so `item` must belong to the
// catalog.
void ShopWindow::Select(const CosmeticItem& item) {
  _selected = &item;
  _note.clear();
  Refresh();
}

// Does what the button offers for the selection's present state: equips an owned item, buys one
// for sale, and nothing for a worn or locked one.
void ShopWindow::Act() {
  if (_selected == nullptr || !_catalog) return;
  const CosmeticItem& item = *_selected;
  switch (StateOf(item)) {
    case ShopItemCell::State::Owned:
      Cosmetics::Equip(GetRuntime(), item);
      _note.clear();
      break;
    case ShopItemCell::State::ForSale:
      _lastPurchase = Cosmetics::Buy(GetRuntime(), item);
      _hasPurchase = true;
      // Reporting waits for Bought, so refused or unsaved purchases are not sent to analytics.
      if (_lastPurchase == PurchaseResult::Bought) {
        Report(item);
        // A purchase is made to be worn: put it on at once.
        Cosmetics::Equip(GetRuntime(), item);
        _note.clear();
      } else if (_lastPurchase == PurchaseResult::NotEnoughCoins) {
        // A note replaces the status text in Refresh until another item is selected, a purchase or
        // equip goes through, or the window is activated again. Turning a page keeps it.
        _note = _shortStatus;
      } else if (_lastPurchase == PurchaseResult::NotSaved) {
        _note = _notSavedStatus;
      }
      break;
    case ShopItemCell::State::Worn:
    case ShopItemCell::State::Locked:
      break;
  }
  Refresh();
}

void ShopWindow::Report(const CosmeticItem& item) const {
  using Engine::Sdk::AnalyticsField;
  GetRuntime().Service<Engine::Sdk::Analytics>().Custom(
      "resource", {AnalyticsField::Of("flow", "sink"), AnalyticsField::Of("currency", "coins"),
                   AnalyticsField::Of("amount", static_cast<double>(item.Price)), AnalyticsField::Of("item", item.Id)});
}

void ShopWindow::Refresh() {
  if (!_catalog) return;
  const int perPage = std::max(1, _perPage);
  for (std::size_t row = 0; row < _rows.size(); ++row) {
    const int page = PageOf(static_cast<int>(row));
    if (row < _previousPages.size()) ShowIf(_previousPages[row], page > 0);
    // Pages count from 0, so on page 2 of 3 the sum 3 is not below 3 and the forward button is
    // hidden.
    if (row < _nextPages.size()) ShowIf(_nextPages[row], page + 1 < PageCount(static_cast<int>(row)));
  }
  for (std::size_t i = 0; i < _cells.size(); ++i) {
    ShopItemCell* cell = _cells[i].Get();
    if (cell == nullptr || cell->Item() == nullptr) continue;
    const CosmeticItem& item = *cell->Item();
    // Cells of other pages are switched off, not destroyed, so turning a page makes no new
    // objects.
    cell->Owner().SetActive(_slots[i] / perPage == PageOf(RowOf(item)));
    const ShopItemCell::State state = StateOf(item);
    std::string label;
    switch (state) {
      case ShopItemCell::State::ForSale:
        label = std::to_string(item.Price);
        break;
      case ShopItemCell::State::Locked:
        label = Filled(_lockedLabel, item.UnlockLevel);
        break;
      case ShopItemCell::State::Owned:
        label = _ownedLabel;
        break;
      case ShopItemCell::State::Worn:
        label = _wornLabel;
        break;
    }
    cell->Show(state, &item == _selected, label);
  }
  // With nothing selected, the name, status and action button keep what they last showed.
  if (_selected == nullptr) return;
  const CosmeticItem& item = *_selected;
  const ShopItemCell::State state = StateOf(item);
  std::string status;
  std::string action;
  switch (state) {
    case ShopItemCell::State::ForSale:
      status = Filled(_forSaleStatus, item.Price);
      action = Filled(_buyAction, item.Price);
      break;
    case ShopItemCell::State::Locked:
      status = Filled(_lockedStatus, item.UnlockLevel);
      action = _lockedAction;
      break;
    case ShopItemCell::State::Owned:
      status = _ownedStatus;
      action = _equipAction;
      break;
    case ShopItemCell::State::Worn:
      status = _wornStatus;
      action = _wornAction;
      break;
  }
  if (!_note.empty()) status = _note;
  if (Engine::Ui::Text* name = _name.Get()) name->SetText(item.Name);
  if (Engine::Ui::Text* text = _status.Get()) text->SetText(status);
  if (Engine::Ui::Text* text = _actionText.Get()) text->SetText(action);
  // The button works in just the two states in which Act does something. It stays enabled for an
  // item the player cannot afford, and pressing it then brings up the note.
  if (Engine::Ui::Button* button = _action.Get())
    button->SetInteractable(state == ShopItemCell::State::ForSale || state == ShopItemCell::State::Owned);
}

bool ShopBadge::SomethingAffordable() const {
  if (!_catalog) return false;
  Engine::Runtime& runtime = GetRuntime();
  const int coins = Currency::GetValue(runtime, _type);
  const int patient = Cosmetics::PatientNumber(runtime);
  // A price equal to the balance counts as affordable. Ownership is asked last, so the save's
  // entries are searched only for items that pass the other tests.
  for (const CosmeticItem& item : _catalog->Items)
    if (!item.IsStandard() && item.IsUnlockedAt(patient) && item.Price <= coins && !Cosmetics::IsOwned(runtime, item))
      return true;
  return false;
}

void ShopBadge::OnActivate() {
  // The flag keeps a second activation without a deactivation between from adding the handlers
  // twice.
  if (!_subscribed) {
    _subscribed = true;
    Currency::onValueChange.Of(GetRuntime()).Add(this, &ShopBadge::OnBalance);
    Cosmetics::onBought.Of(GetRuntime()).Add(this, &ShopBadge::OnBought);
  }
  // Catches up on what changed while the badge was not listening, including a new patient, for
  // which it has no event of its own.
  Refresh();
}

void ShopBadge::OnDeactivate() {
  if (!_subscribed) return;
  _subscribed = false;
  Currency::onValueChange.Of(GetRuntime()).Remove(this, &ShopBadge::OnBalance);
  Cosmetics::onBought.Of(GetRuntime()).Remove(this, &ShopBadge::OnBought);
}

void ShopBadge::Refresh() {
  if (Engine::SceneObject* badge = _badge.Get()) badge->SetActive(SomethingAffordable());
}
