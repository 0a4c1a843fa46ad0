/*
 * A tap takes two Steps: a press at the centre of rect, then a lift at that stored point even if
 * rect has moved. Release starts the pause, which only Tick counts down.
 */
#include "game/autoplay/TapRoutine.h"

#include "engine/input/PointerInput.h"

namespace Autoplay {

bool TapRoutine::Step(Engine::PointerInput& input, const Engine::PixelRect& rect) {
  if (_pressed) {
    Release(input);
    return true;
  }
  if (_pause > 0) return false;
  _position = Engine::Vec2(rect.X + rect.W * 0.5f, rect.Y + rect.H * 0.5f);
  input.PointerDown(0, _position);
  _pressed = true;
  return true;
}

void TapRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
  _pause = PAUSE;
}

}  // namespace Autoplay
