/*
 * Raises OnClick for a pointer click while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace Engine::Ui {

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  OnClick.Raise();
}

}  // namespace Engine::Ui
