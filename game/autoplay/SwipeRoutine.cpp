/*
 * Repeats straight strokes across the middle of the surface. With the finger up, Step presses at
 * the end opposite to the direction; later Steps move it on until the next point would leave the
 * reach, then lift, and the Step after that starts over.
 */
#include "game/autoplay/SwipeRoutine.h"

#include "engine/input/PointerInput.h"

namespace Autoplay {

Engine::Vec2 SwipeRoutine::DirectionOf(InputType type) {
  switch (type) {
    case InputType::Up:
      return {0, 1};
    case InputType::Right:
      return {1, 0};
    case InputType::Down:
      return {0, -1};
    case InputType::Left:
      return {-1, 0};
    case InputType::UpRight:
      return {1, 1};
    case InputType::DownRight:
      return {1, -1};
    case InputType::DownLeft:
      return {-1, -1};
    case InputType::UpLeft:
      return {-1, 1};
  }
  return {0, -1};
}

void SwipeRoutine::Step(Engine::PointerInput& input, const Engine::PixelRect& surface, InputType direction) {
  const Engine::Vec2 d = DirectionOf(direction);
  const Engine::Vec2 centre(surface.X + surface.W * 0.5f, surface.Y + surface.H * 0.5f);
  // Strokes stay inside the middle 80 % of the surface, so the press always lands on it.
  const Engine::Vec2 reach(surface.W * 0.4f, surface.H * 0.4f);
  if (!_pressed) {
    // On a 200 by 100 surface, Right starts 80 pixels left of the centre and stays at mid-height.
    _position = centre - d * reach;
    input.PointerDown(0, _position);
    _pressed = true;
    return;
  }
  const Engine::Vec2 next = _position + d * STEP;
  const Engine::Vec2 offset = next - centre;
  // Either axis ends the stroke, at the last point inside. In that example 53 moves reach 79 right
  // of the centre; the next would be 82, past 80, so the finger lifts.
  if (std::abs(offset.x) > reach.x || std::abs(offset.y) > reach.y) {
    input.PointerUp(0, _position);
    _pressed = false;
    return;
  }
  input.PointerMove(0, next);
  _position = next;
}

void SwipeRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
