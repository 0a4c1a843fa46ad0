/*
 * Keeps an element's anchors in step with the screen by polling. _fit holds the values of the last
 * successful fit, and _applied being false makes OnUpdate try again.
 */
#include "game/ui/SafeArea.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

void SafeArea::OnCreate() {
  _rect = GetComponent<Engine::Ui::RectTransform>();
  _applied = SetSafeArea();
}

void SafeArea::OnUpdate() {
  // A missing rectangle was already logged when _applied became true, so returning here avoids an
  // error every frame.
  if (_rect.Get() == nullptr && _applied) return;
  const Engine::Screen::SafeRect safe = Engine::Screen::SafeArea();
  const Fit now{Engine::Screen::Width(), Engine::Screen::Height(), safe.X, safe.Y, safe.Width, safe.Height};
  if (!_applied || !(now == _fit)) _applied = SetSafeArea();
}

bool SafeArea::SetSafeArea() {
  Engine::Ui::RectTransform* rect = _rect.Get();
  if (rect == nullptr) {
    Engine::Log::Error("SafeArea '{}' has no RectTransform to fit", Name());
    return true;  // nothing to retry
  }
  const int width = Engine::Screen::Width();
  const int height = Engine::Screen::Height();
  // Also keeps the divisions below away from zero.
  if (width <= 0 || height <= 0) return false;
  const Engine::Screen::SafeRect safe = Engine::Screen::SafeArea();
  const Engine::Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  const Engine::Vec2 min = Engine::Vec2(safe.X, safe.Y) / screen;
  // On a screen 2000 high, a safe area from 100 with height 1800 gives vertical anchors 0.05 and
  // 0.95.
  const Engine::Vec2 max = Engine::Vec2(safe.X + safe.Width, safe.Y + safe.Height) / screen;
  rect->SetAnchors(min, max);
  _fit = {width, height, safe.X, safe.Y, safe.Width, safe.Height};
  return true;
}
