#pragma once
// How the scripted player scans with the x-ray tablet: it slides the finger to the first spot not
// yet read, a few pixels per frame, holds it there until the spot is read, then slides on to the
// next, in the operation's order, after a short look at the check mark. It acts only through synthetic pointer input,
// one event per frame; the spots' places are where a player sees them (their screen projections).

#include "engine/core/Math.h"

namespace Engine {
class PointerInput;
}
class IScanSpot;
class XRayOperation;

namespace Autoplay {

class XRayRoutine {
 public:
  // Screen pixels per frame of a slide.
  static constexpr float STEP = 12;
  // Frames the finger stays on a spot once it is read (the check mark shows meanwhile).
  static constexpr int HOLD_FRAMES = 20;

  // Queues this frame's pointer event. False when there is no camera or no unread spot (nothing
  // queued).
  bool Step(Engine::PointerInput& input, const XRayOperation& operation);
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }

 private:
  bool _pressed = false;
  Engine::Vec2 _position{0};
  const IScanSpot* _current = nullptr;  // identity only, never dereferenced
  int _held = 0;
};

}  // namespace Autoplay
