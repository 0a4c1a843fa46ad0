/*
 * Converts pointer movement on the input surface into a direction class and a capped magnitude,
 * and raises them as events of the runtime. OnDrag hands each step to Drag, which combines
 * GetInputType with the cap from CapInWindowPixels. The other calculations relate window pixels to
 * the canvas scale and fall back on a neutral value when no usable scale exists.
 */
#include "game/input/UIInput.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

// Exact zero tests separate straight from diagonal: (5, 0) is Right, but (5, 0.1) is already
// UpRight.
InputType UIInput::GetInputType(Engine::Vec2 delta) {
  const float dx = delta.x, dy = delta.y;
  if (dx > 0 && dy > 0) return InputType::UpRight;
  if (dx > 0 && dy < 0) return InputType::DownRight;
  if (dx < 0 && dy < 0) return InputType::DownLeft;
  if (dx < 0 && dy > 0) return InputType::UpLeft;
  if (dx == 0 && dy > 0) return InputType::Up;
  if (dx == 0) return InputType::Down;  // also no movement at all, and NaN in x with y <= 0
  if (dx > 0) return InputType::Right;
  if (dx < 0) return InputType::Left;
  // A NaN in x fails every comparison above, whatever y is, and ends here.
  return InputType::Down;  // unreachable for finite input; NaN steps read as no movement
}

void UIInput::Drag(Engine::Vec2 delta) {
  const InputType type = GetInputType(delta);
  const float cap = CapInWindowPixels();
  // The larger component counts, not the length of the step: (4, -3) under a cap of 1.5 is raised
  // as DownRight with 1.5.
  float magnitude = std::max(std::abs(delta.x), std::abs(delta.y));
  // The negated comparison also catches NaN, which a plain "greater than" would let through.
  // Infinity becomes the cap and NaN becomes 0, so listeners get a finite magnitude.
  if (!(magnitude <= cap)) magnitude = std::isnan(magnitude) ? 0.0f : cap;
  onDrag.Of(GetRuntime()).Raise(type, magnitude);
}

float UIInput::CapInWindowPixels() const {
  const Engine::Ui::RectTransform* rect = Owner().GetComponent<Engine::Ui::RectTransform>();
  const float scale = rect != nullptr ? rect->ScaleFactor() : 1.0f;
  // A canvas without area (a window minimised to nothing) keeps the authored cap.
  return std::isfinite(scale) && scale > 0 ? _sensitivity * scale : _sensitivity;
}

float UIInput::DragUnitsPerWindowPixel() const {
  const Engine::Ui::RectTransform* rect = Owner().GetComponent<Engine::Ui::RectTransform>();
  const Engine::Ui::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
  const Engine::Ui::CanvasScaler* scaler =
      canvas != nullptr ? canvas->GetComponent<Engine::Ui::CanvasScaler>() : nullptr;
  if (scaler == nullptr) return 1;
  // If the scaler gives 0.5 for the tuned window and the canvas is now at 1.5, one pixel is worth
  // a third of a unit, and a drag of 300 pixels adds 100 units. A current scale of 0 makes the
  // quotient infinite or NaN, which the last line turns into 1.
  const float tuned = scaler->ComputeScaleFactor({TUNED_WINDOW_WIDTH, TUNED_WINDOW_HEIGHT});
  const float now = canvas->ScaleFactor();
  const float units = tuned / now;
  return std::isfinite(units) && units > 0 ? units : 1.0f;
}

float UIInput::DragUnitsPerWindowPixel(Engine::Runtime& runtime, Engine::SceneLookup<UIInput>& surfaces) {
  const UIInput* surface = surfaces.FindIf(runtime, [](const UIInput& s) { return s.IsActiveAndEnabled(); });
  return surface != nullptr ? surface->DragUnitsPerWindowPixel() : 1.0f;
}

void UIInput::SetSensitivity(float sensitivity) {
  // Zero is accepted: drags then still raise their direction, but with magnitude 0.
  if (!std::isfinite(sensitivity) || sensitivity < 0) {
    Engine::Log::Error("UIInput '{}': sensitivity {} rejected; keeping {}", Name(), sensitivity, _sensitivity);
    return;
  }
  _sensitivity = sensitivity;
}

void UIInput::OnPointerDown(const Engine::Ui::PointerEventData&) {
  onPointerDown.Of(GetRuntime()).Raise();
}
void UIInput::OnPointerUp(const Engine::Ui::PointerEventData&) {
  onPointerUp.Of(GetRuntime()).Raise();
}
void UIInput::OnDrag(const Engine::Ui::PointerEventData& data) {
  Drag(data.Delta);
}
