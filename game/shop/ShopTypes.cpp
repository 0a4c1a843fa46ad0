// Authored types of the shop: the cosmetics catalog and its installer, the shop window and what
// dresses play in the cosmetics worn.
#include "engine/authoring/TypeRegistry.h"
#include "game/shop/CosmeticCatalog.h"
#include "game/shop/CosmeticsDresser.h"
#include "game/shop/ShopInstaller.h"
#include "game/shop/ShopWindow.h"
#include "game/ui/Currency.h"

void ShopInstaller::Describe(Engine::TypeBuilder<ShopInstaller>& t) {
  t.Field("_catalog", &ShopInstaller::_catalog);
}

// The fields are the scene parts and the sleeve picture; the level notifier and the catalog arrive
// through Construct instead, and OnCreate copes with either being null.
void CosmeticsDresser::Describe(Engine::TypeBuilder<CosmeticsDresser>& t) {
  t.Field("_camera", &CosmeticsDresser::_camera)
      .Field("_floor", &CosmeticsDresser::_floor)
      .Field("_sleeve", &CosmeticsDresser::_sleeve)
      .Field("_uiHands", &CosmeticsDresser::_uiHands)
      .Inject(&CosmeticsDresser::Construct);
}

// Each of the object references may be left unset: Bind and Show skip a part that is not there.
// The shop and the item a cell stands for are not authored, since Bind sets them when the window
// makes the cell.
void ShopItemCell::Describe(Engine::TypeBuilder<ShopItemCell>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>()
      .Field("_icon", &ShopItemCell::_icon)
      .Field("_label", &ShopItemCell::_label)
      .Field("_coin", &ShopItemCell::_coin)
      .Field("_lock", &ShopItemCell::_lock)
      .Field("_owned", &ShopItemCell::_owned)
      .Field("_worn", &ShopItemCell::_worn)
      .Field("_selected", &ShopItemCell::_selected)
      .Field("_lockedAlpha", &ShopItemCell::_lockedAlpha);
}

void ShopActionButton::Describe(Engine::TypeBuilder<ShopActionButton>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>().Field("_shop", &ShopActionButton::_shop);
}

// _row counts as the window's _rows do, from 0. _step is added to the current page, so -1 turns
// back and 1 turns forward; TurnPage keeps the result within the row's pages.
void ShopPageButton::Describe(Engine::TypeBuilder<ShopPageButton>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractButton>()
      .Field("_shop", &ShopPageButton::_shop)
      .Field("_row", &ShopPageButton::_row)
      .Field("_step", &ShopPageButton::_step);
}

// _rows, _previousPages and _nextPages run in parallel, and a position in them is the value of a
// CosmeticCategory: 0 for Gloves, 1 for Scrubs, 2 for Instruments, 3 for Theatre. Reordering the
// enum or a list moves items to another row. Of the texts, only _lockedLabel, _lockedStatus,
// _forSaleStatus and _buyAction have {0} filled in; the others are shown as written, braces
// included.
void ShopWindow::Describe(Engine::TypeBuilder<ShopWindow>& t) {
  t.Field("_cellPrefab", &ShopWindow::_cellPrefab)
      .Field("_rows", &ShopWindow::_rows)
      .Field("_previousPages", &ShopWindow::_previousPages)
      .Field("_nextPages", &ShopWindow::_nextPages)
      .Field("_perPage", &ShopWindow::_perPage)
      .Field("_name", &ShopWindow::_name)
      .Field("_status", &ShopWindow::_status)
      .Field("_action", &ShopWindow::_action)
      .Field("_actionText", &ShopWindow::_actionText)
      .Field("_lockedLabel", &ShopWindow::_lockedLabel)
      .Field("_ownedLabel", &ShopWindow::_ownedLabel)
      .Field("_wornLabel", &ShopWindow::_wornLabel)
      .Field("_lockedStatus", &ShopWindow::_lockedStatus)
      .Field("_forSaleStatus", &ShopWindow::_forSaleStatus)
      .Field("_ownedStatus", &ShopWindow::_ownedStatus)
      .Field("_wornStatus", &ShopWindow::_wornStatus)
      .Field("_shortStatus", &ShopWindow::_shortStatus)
      .Field("_notSavedStatus", &ShopWindow::_notSavedStatus)
      .Field("_buyAction", &ShopWindow::_buyAction)
      .Field("_equipAction", &ShopWindow::_equipAction)
      .Field("_wornAction", &ShopWindow::_wornAction)
      .Field("_lockedAction", &ShopWindow::_lockedAction)
      .Inject(&ShopWindow::Construct);
}

// _type picks the balance the badge measures prices against. The window itself buys with the
// default currency of Cosmetics::Buy, which is Coins, so the badge agrees with it only when set to
// the same one.
void ShopBadge::Describe(Engine::TypeBuilder<ShopBadge>& t) {
  t.Field("_badge", &ShopBadge::_badge).Field("_type", &ShopBadge::_type).Inject(&ShopBadge::Construct);
}

// Gives each type the name it is registered under. The cell and the two button types state their
// base in Describe, while ShopInstaller states its base here.
void RegisterShopTypes(Engine::TypeRegistry& registry) {
  registry.Register<CosmeticItem>("CosmeticItem");
  registry.Register<CosmeticCatalog>("CosmeticCatalog");
  registry.Register<ShopInstaller>("ShopInstaller").Base<Engine::Di::AssetInstaller>();
  registry.Register<CosmeticsDresser>("CosmeticsDresser");
  registry.Register<ShopItemCell>("ShopItemCell");
  registry.Register<ShopActionButton>("ShopActionButton");
  registry.Register<ShopPageButton>("ShopPageButton");
  registry.Register<ShopWindow>("ShopWindow");
  registry.Register<ShopBadge>("ShopBadge");
}
