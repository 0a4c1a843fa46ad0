#pragma once
// An on/off switch: a click while interactable flips IsOn and raises OnValueChanged(isOn). The
// optional Checkmark graphic is shown exactly while the toggle is on.

#include "engine/core/Callback.h"
#include "engine/ui/Selectable.h"

namespace Engine::Ui {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Callback<bool> OnValueChanged;

  [[nodiscard]] bool IsOn() const { return _isOn; }
  // Raises OnValueChanged when the value changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  [[nodiscard]] Graphic* Checkmark() const { return _checkmark.Get(); }
  void SetCheckmark(Graphic* graphic);

  void OnPointerClick(const PointerEventData& data) override;

  static void Describe(auto& t) { t.Field("_isOn", &Toggle::_isOn).Field("_checkmark", &Toggle::_checkmark); }

 protected:
  void OnCreate() override;

 private:
  void ShowCheckmark();

  bool _isOn = false;
  Ref<Graphic> _checkmark;
};

}  // namespace Engine::Ui
