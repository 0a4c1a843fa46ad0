/*
 * Carries the worn cosmetics onto scene objects. Three triggers lead here: a level being prepared,
 * an operation starting and a new item being equipped; creation dresses the hub once as well. Each
 * path reads the worn colours afresh and overwrites the red, green and blue of the renderers it
 * finds, so dressing the same object again gives the same result. Sleeves are created the first
 * time a hand is dressed and found by their name from then on.
 */
#include "game/shop/CosmeticsDresser.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/operations/IdleHint.h"
#include "game/operations/Instrument.h"
#include "game/operations/Operation.h"
#include "game/operations/OperationsManager.h"
#include "game/shop/Cosmetics.h"

namespace {

// The hand picture's palm ends this share of its height above its bottom edge; a sleeve starts
// there, tucked under the glove by as much again.
constexpr float PALM_GAP = 0.21f;
// Reference pixels by which a hub hand's sleeve reaches up over the glove's wrist.
constexpr float UI_SLEEVE_OVERLAP = 30;

// Replaces the colour and does not multiply into it, so repeated dressing cannot darken a renderer
// step by step. Only the alpha already there survives.
void Tint(Engine::Color& color, const Engine::Color& tint) {
  color = Engine::Color{tint.R, tint.G, tint.B, color.A};
}

}  // namespace

void CosmeticsDresser::Construct(std::shared_ptr<LevelNotifier> levelNotifier,
                                 std::shared_ptr<CosmeticCatalog> catalog) {
  _levelNotifier = std::move(levelNotifier);
  _catalog = std::move(catalog);
}

// Without a catalog nothing is subscribed and _subscribed stays false, which makes OnDestroy skip
// the removals. Without a level notifier the hub is still dressed and still follows new choices;
// only the level hooks are left out.
void CosmeticsDresser::OnCreate() {
  if (!_catalog) {
    Engine::Log::Error("CosmeticsDresser '{}': no cosmetics catalog is bound; play shows the standard look", Name());
    return;
  }
  if (_levelNotifier) {
    _levelNotifier->OnLevelInit.Add(this, &CosmeticsDresser::OnLevelInit);
    _levelNotifier->OnOperationStarted.Add(this, &CosmeticsDresser::OnOperationStarted);
  }
  Cosmetics::onEquipped.Of(GetRuntime()).Add(this, &CosmeticsDresser::OnEquipped);
  _subscribed = true;
  DressHub();
}

void CosmeticsDresser::OnDestroy() {
  if (!_subscribed) return;
  if (_levelNotifier) {
    _levelNotifier->OnLevelInit.Remove(this, &CosmeticsDresser::OnLevelInit);
    _levelNotifier->OnOperationStarted.Remove(this, &CosmeticsDresser::OnOperationStarted);
  }
  Cosmetics::onEquipped.Of(GetRuntime()).Remove(this, &CosmeticsDresser::OnEquipped);
}

// White is the fallback for a missing catalog or a category without a standard item.
Engine::Color CosmeticsDresser::Worn(CosmeticCategory category) const {
  const CosmeticItem* item = _catalog ? Cosmetics::Equipped(GetRuntime(), *_catalog, category) : nullptr;
  return item != nullptr ? item->Color : Engine::Color::White();
}

void CosmeticsDresser::OnLevelInit() {
  if (OperationsManager* level = _levelNotifier->Manager()) DressLevel(*level);
}

void CosmeticsDresser::OnOperationStarted(Operation& operation) {
  DressInstrument(operation);
}

// The category is not looked at: hub and level are dressed again in full, which is harmless
// because dressing can be repeated. The level part is skipped while the notifier has no manager.
void CosmeticsDresser::OnEquipped(CosmeticCategory) {
  DressHub();
  if (OperationsManager* level = _levelNotifier ? _levelNotifier->Manager() : nullptr) DressLevel(*level);
}

void CosmeticsDresser::DressLevel(OperationsManager& level) {
  std::vector<Operation*> operations;
  level.GetComponentsInChildren(operations, true);
  for (Operation* operation : operations) {
    if (IdleHint* hint = operation->Hint(); hint != nullptr && hint->Hand() != nullptr)
      DressHand(hint->Hand()->Owner());
    DressInstrument(*operation);
  }
}

void CosmeticsDresser::DressHub() {
  if (!_catalog) return;
  if (const CosmeticItem* theatre = Cosmetics::Equipped(GetRuntime(), *_catalog, CosmeticCategory::Theatre)) {
    // The background takes the theatre's colour whole, alpha included, while the floor below keeps
    // its own alpha. With no theatre item both stay as they were.
    if (Engine::Camera* camera = _camera.Get()) camera->BackgroundColor = theatre->Color;
    if (Engine::SpriteRenderer* floor = _floor.Get()) Tint(floor->Color, theatre->Floor);
  }
  for (const Engine::Ref<Engine::Ui::Image>& hand : _uiHands)
    if (Engine::Ui::Image* image = hand.Get()) DressUiHand(*image);
}

void CosmeticsDresser::DressInstrument(const Operation& operation) {
  Instrument* instrument = operation.CurrentInstrument();
  // An operation without a current instrument is passed over here; OnOperationStarted dresses it
  // when it begins.
  if (instrument == nullptr) return;
  const Engine::Color finish = Worn(CosmeticCategory::Instruments);
  std::vector<Engine::SpriteRenderer*> sprites;
  instrument->Owner().GetComponentsInChildren(sprites, true);
  for (Engine::SpriteRenderer* sprite : sprites) Tint(sprite->Color, finish);
}

void CosmeticsDresser::DressHand(Engine::SceneObject& hand) {
  const Engine::Color gloves = Worn(CosmeticCategory::Gloves);
  const Engine::Color scrubs = Worn(CosmeticCategory::Scrubs);
  std::vector<Engine::SpriteRenderer*> sprites;
  // The list is gathered before any sleeve is added, so it holds sleeves from earlier passes but
  // not those made in the loop below. The former are told apart by name and take the scrubs
  // colour; the latter are tinted as they are created.
  hand.GetComponentsInChildren(sprites, true);
  for (Engine::SpriteRenderer* sprite : sprites) {
    Engine::SceneObject& art = sprite->Owner();
    if (art.Name() == SLEEVE) {
      Tint(sprite->Color, scrubs);
      continue;
    }
    Tint(sprite->Color, gloves);
    // The search for an existing sleeve is what keeps repeated dressing from stacking sleeves on
    // one hand.
    if (!_sleeve || art.Find(SLEEVE) != nullptr || !sprite->GetSprite()) continue;
    // The sleeve goes on below the wrist, in the picture's own plane, drawn under the glove.
    const Engine::Vec2 handSize = sprite->GetSprite()->WorldSize();
    const Engine::Vec2 sleeveSize = _sleeve->WorldSize();
    Engine::SceneObject& sleeve = art.CreateChild(SLEEVE);
    // For pictures centred on their objects, a hand 2 high and a sleeve 1 high give -2 * (0.5 -
    // 0.42) - 0.5 = -0.66. The sleeve's top edge is then at -0.16, which is 0.84 above the hand's
    // bottom edge at -1: twice the 0.42 at which the palm ends.
    sleeve.GetTransform().SetLocalPosition({0, -handSize.y * (0.5f - 2 * PALM_GAP) - sleeveSize.y * 0.5f, 0});
    auto& renderer = sleeve.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(_sleeve);
    renderer.SetSortingOrder(sprite->SortingOrder() - 1);
    Tint(renderer.Color, scrubs);
  }
}

void CosmeticsDresser::DressUiHand(Engine::Ui::Image& hand) {
  Engine::Color glove = hand.GetColor();
  Tint(glove, Worn(CosmeticCategory::Gloves));
  hand.SetColor(glove);
  Engine::SceneObject* sleeve = hand.Owner().Find(SLEEVE);
  // The width test guards the division below, which keeps the sleeve picture's proportions.
  if (sleeve == nullptr && _sleeve && _sleeve->Rect.W > 0) {
    // Below the hand's rectangle, as wide as the hand, reaching up over the glove's wrist.
    sleeve = &hand.Owner().CreateChild(SLEEVE);
    auto& rect = sleeve->AddComponent<Engine::Ui::RectTransform>();
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 1});
    const float width = hand.Rect().SizeDelta().x;
    // A hand 200 wide with a sleeve picture of 100 by 150 gets a sleeve of 200 by 300. Its pivot
    // is its top edge and its anchor the hand's bottom edge, so it hangs down from 30 above that
    // edge.
    rect.SetSizeDelta({width, width * _sleeve->Rect.H / _sleeve->Rect.W});
    rect.SetAnchoredPosition({0, UI_SLEEVE_OVERLAP});
    auto& image = sleeve->AddComponent<Engine::Ui::Image>();
    image.SetSprite(_sleeve);
    image.SetRaycastTarget(false);
  }
  // Reached by new and existing sleeves alike, so this is the one place that colours the cuff; it
  // is skipped when no sleeve could be made.
  if (auto* image = sleeve != nullptr ? sleeve->GetComponent<Engine::Ui::Image>() : nullptr) {
    Engine::Color cuff = image->GetColor();
    Tint(cuff, Worn(CosmeticCategory::Scrubs));
    image->SetColor(cuff);
  }
}
