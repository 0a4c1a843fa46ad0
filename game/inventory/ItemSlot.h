#pragma once
// One inventory slot: shows its item's icon, marks a finished instrument (which can no longer be
// dragged), and reports pointer presses on it and their releases to the inventory.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "game/operations/ItemData.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <memory>
#include <vector>

class ItemSlot : public Engine::Component,
                 public Engine::Ui::IPointerDownHandler,
                 public Engine::Ui::IPointerUpHandler {
 public:
  // A pointer that went down on this slot was released, at that position (window pixels).
  Engine::Callback<ItemSlot&, Engine::Vec2> onPointerUp;
  // A pointer went down on this slot while it holds an item that may be dragged.
  Engine::Callback<ItemSlot&> onPointerDown;

  void Init(std::vector<std::shared_ptr<ItemData>> targets);
  void UpdateView(std::shared_ptr<ItemData> data);
  // The piece's place in its merge chain, as a row of pips under its picture: one pip per merge
  // the chain needs, filled for each merge the piece already has. A finished instrument (or an
  // empty slot, or a piece outside any chain) shows none. `tier` counts from 1.
  void ShowTier(int tier, int chainLength);
  // The pips now shown, and how many of them are filled.
  [[nodiscard]] int ShownTierPips() const;
  [[nodiscard]] int FilledTierPips() const;
  // Shows or hides the slot's visible content.
  void SetActive(bool active);
  void PlayVFX();
  // A small wiggle of the slot's content: the item came back from a drop that took nothing.
  void Shake();
  // A short swell of the slot's content: this piece is the next useful move.
  void Pulse();
  // True while the wiggle or the swell runs.
  [[nodiscard]] bool IsShaking() const { return _shakeTween.IsActive(); }

  [[nodiscard]] const std::shared_ptr<ItemData>& Data() const { return _data; }
  // True when the slot holds one of the level's target instruments.
  [[nodiscard]] bool IsTargetData() const;

  void OnPointerDown(const Engine::Ui::PointerEventData& data) override;
  void OnPointerUp(const Engine::Ui::PointerEventData& data) override;

  // For slots built in code (tests, tools); authored slots read the fields of the same names.
  void SetParts(Engine::Ui::Image* icon, Engine::SceneObject* activeObject, Engine::SceneObject* lastObjectView) {
    _icon = icon;
    _activeObject = activeObject;
    _lastObjectView = lastObjectView;
  }

  static void Describe(Engine::TypeBuilder<ItemSlot>& t);

 private:
  Engine::Ref<Engine::Ui::Image> _icon;
  Engine::Ref<Engine::SceneObject> _activeObject;
  Engine::Ref<Engine::SceneObject> _lastObjectView;
  // The merge effect: an animated picture over the slot (the UI draws no particles).
  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _poofVFX;
  Engine::Ref<Engine::Ui::Image> MakeTierPip(int index);
  std::shared_ptr<Engine::Sprite> _tierPip;
  // Made on first use, under the slot's content so they hide with it while the piece is dragged.
  std::vector<Engine::Ref<Engine::Ui::Image>> _tierPips;
  Engine::TweenHandle _shakeTween;
  std::vector<std::shared_ptr<ItemData>> _targets;
  bool _hasTargets = false;
  std::shared_ptr<ItemData> _data;
};
