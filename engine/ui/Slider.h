#pragma once
// A value between MinValue and MaxValue, set by pressing or dragging along the slider. The value
// follows the pointer's position across the slider's own rectangle in Direction. The optional
// FillRect is stretched from the start edge to the value and the optional HandleRect is anchored
// at the value. OnValueChanged(value) is raised whenever the value changes.

#include "engine/core/Callback.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace Engine::Ui {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

}  // namespace Engine::Ui

namespace Engine {
// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ui::SliderDirection> {
  static constexpr std::pair<std::string_view, Ui::SliderDirection> Values[] = {
      {"LeftToRight", Ui::SliderDirection::LeftToRight},
      {"RightToLeft", Ui::SliderDirection::RightToLeft},
      {"BottomToTop", Ui::SliderDirection::BottomToTop},
      {"TopToBottom", Ui::SliderDirection::TopToBottom}};
};
}  // namespace Engine

namespace Engine::Ui {

class Slider : public Selectable, public IDragHandler {
 public:
  Callback<float> OnValueChanged;

  [[nodiscard]] float Value() const { return _value; }
  // Clamped to [MinValue, MaxValue] (rounded with WholeNumbers); NaN rejected.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range, in [0, 1].
  [[nodiscard]] float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

  [[nodiscard]] float MinValue() const { return _minValue; }
  [[nodiscard]] float MaxValue() const { return _maxValue; }
  // min must not exceed max; the value is clamped into the new range (and notified if it moved).
  void SetRange(float min, float max);
  [[nodiscard]] bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool value);
  [[nodiscard]] SliderDirection Direction() const { return _direction; }
  void SetDirection(SliderDirection direction);

  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

  static void Describe(auto& t) {
    t.Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value)
        .Field("_direction", &Slider::_direction)
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect);
  }

 protected:
  void OnCreate() override;

 private:
  [[nodiscard]] float Constrain(float value) const;
  void Set(float value, bool notify);
  void SetFromPointer(Vec2 pixel);
  void UpdateVisuals();

  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  float _value = 0;
  SliderDirection _direction = SliderDirection::LeftToRight;
  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;
};

}  // namespace Engine::Ui
