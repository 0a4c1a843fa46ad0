#pragma once
// A push button: OnClick is raised when a press that started on the button is released over it
// while the button is interactable. Listeners run in the order they were added; adding or
// removing listeners from inside a click is safe (see Callback.h).

#include "engine/core/Callback.h"
#include "engine/ui/Selectable.h"

namespace Engine::Ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Callback<> OnClick;

  void OnPointerClick(const PointerEventData& data) override;

  // No fields of its own: the Selectable base (registered as its base) has them all.
  static void Describe(auto&) {}
};

}  // namespace Engine::Ui
