#pragma once
// How the scripted player saws: press on the input surface and drag back and forth, a few pixels
// per frame, in the saw's first accepted direction and, when the saw also accepts it, its opposite
// (otherwise the finger is lifted at the end of each stroke and pressed again further back, as for
// a swipe). Sawing counts the time spent dragging, so every frame of a stroke is a drag event. It
// acts only through synthetic pointer input, one event per frame.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "game/inventory/UIInput.h"

#include <vector>

namespace Engine {
class PointerInput;
}

namespace Autoplay {

class SawRoutine {
 public:
  // Screen pixels per frame along each moving axis.
  static constexpr float STEP = 3;
  // Frames of one stroke before the direction turns (or the finger lifts); fewer on a surface
  // too small for them.
  static constexpr int STROKE_FRAMES = 30;

  // Queues this frame's pointer event for sawing across `surface` (window pixels) in `accepted`.
  void Step(Engine::PointerInput& input, const Engine::PixelRect& surface, const std::vector<InputType>& accepted);
  // Lifts the finger when it is down (the operation ended).
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }

  // The opposite drag class (Up for Down, UpLeft for DownRight, ...).
  [[nodiscard]] static InputType Opposite(InputType type);

 private:
  bool _pressed = false;
  bool _backwards = false;
  int _strokeFrames = 0;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
