/*
 * Keeps the pressed flag and turns it, together with interactability, into a tint on the target
 * graphic. The handlers that change state finish with ApplyLook, which works the tint out afresh
 * and can be repeated freely.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::Ui {

void Selectable::SetInteractable(bool value) {
  _interactable = value;
  if (!value) _pressed = false;
  ApplyLook();
}

bool Selectable::IsInteractable() const {
  return _interactable && CanvasGroup::Resolve(Owner()).Interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // Later looks reach only the new target, so the old graphic would otherwise stay pressed or
  // disabled in colour.
  if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) old->SetStateTint(Color::White());
  _targetGraphic = graphic;
  ApplyLook();
}

void Selectable::OnCreate() {
  if (_targetGraphic.IsEmpty()) _targetGraphic = GetComponent<Graphic>();
  ApplyLook();
}

void Selectable::OnDeactivate() {
  _pressed = false;
  ApplyLook();
}

void Selectable::OnLateUpdate() {
  // CanvasGroups above can change at any time; the look follows them once a frame.
  ApplyLook();
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyLook();
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
  // Not gated on IsInteractable, so a press accepted before a group was switched off still ends.
  _pressed = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  Graphic* graphic = _targetGraphic.Get();
  if (graphic == nullptr) return;
  if (!IsInteractable()) {
    graphic->SetStateTint(DisabledColor);
  } else {
    graphic->SetStateTint(_pressed ? PressedColor : NormalColor);
  }
}

}  // namespace Engine::Ui
