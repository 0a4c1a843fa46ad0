/*
 * Flips a flag on click and keeps the checkmark's enabled state equal to it.
 */
#include "engine/ui/Toggle.h"

namespace Engine::Ui {

void Toggle::SetIsOn(bool value) {
  // Ends the loop when a handler writes the same value back, and the event below fires after the
  // checkmark is updated.
  if (value == _isOn) return;
  SetIsOnWithoutNotify(value);
  OnValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  _isOn = value;
  ShowCheckmark();
}

void Toggle::SetCheckmark(Graphic* graphic) {
  _checkmark = graphic;
  ShowCheckmark();
}

void Toggle::OnCreate() {
  Selectable::OnCreate();
  ShowCheckmark();
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::ShowCheckmark() {
  if (Graphic* mark = _checkmark.Get()) mark->SetEnabled(_isOn);
}

}  // namespace Engine::Ui
