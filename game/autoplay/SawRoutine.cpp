/*
 * Builds a sawing motion out of single pointer events. Step derives the stroke's direction and
 * length anew on each call, while the finger position, frame count and current way are kept as
 * members. A press lands half a stroke before the centre; at the end of a stroke the finger turns
 * round, or lifts so that the next call presses again.
 */
#include "game/autoplay/SawRoutine.h"

#include "engine/input/PointerInput.h"
#include "game/autoplay/SwipeRoutine.h"

#include <algorithm>

namespace Autoplay {

InputType SawRoutine::Opposite(InputType type) {
  switch (type) {
    case InputType::Up:
      return InputType::Down;
    case InputType::Right:
      return InputType::Left;
    case InputType::Down:
      return InputType::Up;
    case InputType::Left:
      return InputType::Right;
    case InputType::UpRight:
      return InputType::DownLeft;
    case InputType::DownRight:
      return InputType::UpLeft;
    case InputType::DownLeft:
      return InputType::UpRight;
    case InputType::UpLeft:
      return InputType::DownRight;
  }
  return InputType::Up;
}

void SawRoutine::Step(Engine::PointerInput& input, const Engine::PixelRect& surface,
                      const std::vector<InputType>& accepted) {
  if (accepted.empty()) return;
  const InputType forward = accepted.front();
  const bool pingPong = std::find(accepted.begin(), accepted.end(), Opposite(forward)) != accepted.end();
  const Engine::Vec2 d = SwipeRoutine::DirectionOf(forward);
  const Engine::Vec2 centre(surface.X + surface.W * 0.5f, surface.Y + surface.H * 0.5f);
  // A stroke is STROKE_FRAMES steps long, centred on the surface, and shortened to stay inside
  // its middle 80 % on a small surface.
  const float room = 0.8f * std::min(surface.W, surface.H);
  // On a surface 200 by 100 the room is 80 px, which gives 26 frames of 3 px. The lower bound of 1
  // keeps a tiny surface from ending a stroke before it has moved.
  const int strokeFrames = std::clamp(static_cast<int>(room / STEP), 1, STROKE_FRAMES);
  const Engine::Vec2 half = d * (STEP * static_cast<float>(strokeFrames) * 0.5f);
  if (!_pressed) {
    _position = centre - half;
    _backwards = false;
    _strokeFrames = 0;
    input.PointerDown(0, _position);
    _pressed = true;
    return;
  }
  if (_strokeFrames >= strokeFrames) {
    _strokeFrames = 0;
    if (!pingPong) {
      input.PointerUp(0, _position);
      _pressed = false;
      return;
    }
    // Turning uses no frame of its own: the code below moves the other way at once.
    _backwards = !_backwards;
  }
  const Engine::Vec2 next = _position + (_backwards ? -d : d) * STEP;
  input.PointerMove(0, next);
  _position = next;
  ++_strokeFrames;
}

void SawRoutine::Release(Engine::PointerInput& input) {
  if (!_pressed) return;
  input.PointerUp(0, _position);
  _pressed = false;
}

}  // namespace Autoplay
