#pragma once
// How the scripted player blots: press on the painted area and wipe it row by row, a small step
// per frame, so every texel of the area passes under the brush for a few frames; the finger lifts
// and presses again at the start of every row. It acts only through synthetic pointer input, one
// event per frame; the rows are found from the area's mesh bounds projected on screen, as a player
// sees the wound.

#include "engine/core/Math.h"

namespace Engine {
class PointerInput;
}
class BlotWithGauzeOperation;

namespace Autoplay {

class GauzeRoutine {
 public:
  // Rows across the area, and frames to cross one row.
  static constexpr int ROWS = 14;
  static constexpr int FRAMES_PER_ROW = 60;

  // Queues this frame's pointer event for wiping the operation's area. False when the area or
  // the camera cannot be found (nothing queued).
  bool Step(Engine::PointerInput& input, const BlotWithGauzeOperation& operation);
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }

 private:
  bool _pressed = false;
  bool _liftedForRow = false;
  int _frame = 0;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
