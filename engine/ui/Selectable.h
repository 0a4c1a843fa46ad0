#pragma once
// Base of the pressable controls (Button, Toggle, Slider): the Interactable switch and the
// colour looks of the target graphic (normal, pressed, disabled). A control is interactable when
// its own switch is on and every CanvasGroup above allows interaction; a disabled control still
// takes the pointer hit (presses do not fall through it) but ignores it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  [[nodiscard]] bool Interactable() const { return _interactable; }
  void SetInteractable(bool value);
  // Own switch and CanvasGroups together.
  [[nodiscard]] bool IsInteractable() const;
  // True between an accepted pointer down and its pointer up.
  [[nodiscard]] bool IsPressed() const { return _pressed; }

  // The graphic that shows the looks; defaults to the Graphic on the same object.
  [[nodiscard]] Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);

  Color NormalColor = Color::White();
  Color PressedColor = Color::Hex(0xC8C8C8);
  Color DisabledColor = Color::Hex(0xC8C8C8, 0.5f);

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  static void Describe(auto& t) {
    t.Field("_interactable", &Selectable::_interactable)
        .Field("_targetGraphic", &Selectable::_targetGraphic)
        .Field("NormalColor", &Selectable::NormalColor)
        .Field("PressedColor", &Selectable::PressedColor)
        .Field("DisabledColor", &Selectable::DisabledColor);
  }

 protected:
  void OnCreate() override;
  void OnDeactivate() override;
  void OnLateUpdate() override;
  // Puts the current look on the target graphic.
  void ApplyLook();

  bool _interactable = true;
  bool _pressed = false;
  Ref<Graphic> _targetGraphic;
};

}  // namespace Engine::Ui
