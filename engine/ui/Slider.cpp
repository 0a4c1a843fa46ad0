/*
 * Keeps a value within its range and shows it through the anchors of the fill and handle. A
 * pointer position becomes a fraction of the slider's rectangle, then a value, and reaches Set,
 * which constrains it, updates the visuals and only then notifies. SetFromPointer and
 * UpdateVisuals apply the same direction rules in opposite senses, so they have to change
 * together.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine::Ui {

float Slider::Constrain(float value) const {
  value = std::clamp(value, _minValue, _maxValue);
  return _wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
  // std::clamp would let NaN through, and since NaN differs from itself each later call would
  // count as a change. Infinities are accepted and clamp to an end.
  if (std::isnan(value)) {
    Log::Error("Slider.SetValue: rejected NaN on '{}'", Name());
    return;
  }
  float next = Constrain(value);
  // Compared after constraining, so dragging on past the end raises nothing more.
  bool changed = next != _value;
  _value = next;
  UpdateVisuals();
  if (changed && notify) OnValueChanged.Raise(_value);
}

void Slider::SetValue(float value) {
  Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::NormalizedValue() const {
  // Equal ends are a legal range, and the division below would be 0 / 0.
  if (_maxValue == _minValue) return 0;
  return Math::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::SetNormalizedValue(float fraction) {
  if (std::isnan(fraction)) {
    Log::Error("Slider.SetNormalizedValue: rejected NaN on '{}'", Name());
    return;
  }
  SetValue(Math::Lerp(_minValue, _maxValue, Math::Clamp01(fraction)));
}

void Slider::SetRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max) || min > max) {
    Log::Error("Slider.SetRange: rejected [{}, {}] on '{}'", min, max, Name());
    return;
  }
  _minValue = min;
  _maxValue = max;
  // Needed even when the value stays put, because its fraction moves: 5 is 0.5 of 0 to 10 but 0.25
  // of 0 to 20.
  SetValue(_value);
}

void Slider::SetWholeNumbers(bool value) {
  _wholeNumbers = value;
  SetValue(_value);
}

void Slider::SetDirection(SliderDirection direction) {
  _direction = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  _fillRect = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  _handleRect = rect;
  UpdateVisuals();
}

void Slider::OnCreate() {
  Selectable::OnCreate();
  // Assigned directly, so bringing an authored value into range raises no event.
  _value = Constrain(_value);
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.Position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.Position);
}

void Slider::SetFromPointer(Vec2 pixel) {
  if (!Math::IsFinite(pixel)) return;
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  PixelRect r = rect->ScreenRect();
  bool horizontal = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
  float length = horizontal ? r.W : r.H;
  if (length <= 0) return;
  float t = horizontal ? (pixel.x - r.X) / length : (pixel.y - r.Y) / length;
  // A press 30 pixels into a width of 120 gives 0.25, or 0.75 from right to left.
  if (_direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  bool horizontal = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
  bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
  int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = _fillRect.Get()) {
    Vec2 min{0, 0}, max{1, 1};
    if (reversed) {
      // At t = 0.25 a reversed fill spans 0.75 to 1, growing from the far edge.
      min[axis] = 1 - t;
    } else {
      max[axis] = t;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = _handleRect.Get()) {
    Vec2 min{0, 0}, max{1, 1};
    float at = reversed ? 1 - t : t;
    min[axis] = at;
    max[axis] = at;
    handle->SetAnchors(min, max);
  }
}

}  // namespace Engine::Ui
