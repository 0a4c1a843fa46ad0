/*
 * Fills the new-item window from the unlock service on each activation, so one window object can
 * serve level after level.
 */
#include "game/flow/NewItemView.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/save/GameSaver.h"

void NewItemView::OnActivate() {
  Engine::Ui::Image* image = _image.Get();
  // Only the image and the service are required; the other references are tested where they are
  // used.
  if (image == nullptr || !_newItemUnlock) {
    Engine::Log::Error("NewItemView '{}': {} is missing", Name(),
                       image == nullptr ? "the image" : "the unlock service");
    return;
  }
  const ItemUnlock* unlock = _newItemUnlock->GetUnlock(GameSaver::Of(GetRuntime()));
  // Returns before anything is written, so picture, texts and tween stay untouched together.
  if (unlock == nullptr) return;
  image->SetSprite(unlock->Icon);
  image->SetColor(unlock->Tint);
  if (Engine::Ui::Text* name = _name.Get()) name->SetText(unlock->Name);
  // For a cosmetic the shop line replaces the unlock's own Description, which is then not shown
  // anywhere in this window.
  if (Engine::Ui::Text* description = _description.Get())
    description->SetText(unlock->Kind == UnlockKind::Cosmetic ? _inShopText : unlock->Description);
  if (DarirUreDuvideder::Tweens::AbstractTween* wobble = _wobble.Get()) wobble->Execute(true);
}

void NewItemView::Describe(Engine::TypeBuilder<NewItemView>& t) {
  t.Field("_image", &NewItemView::_image)
      .Field("_name", &NewItemView::_name)
      .Field("_description", &NewItemView::_description)
      .Field("_wobble", &NewItemView::_wobble)
      .Field("_inShopText", &NewItemView::_inShopText);
  t.Inject(&NewItemView::Construct);
}
