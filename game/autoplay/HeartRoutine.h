#pragma once
// How the scripted player reads the heart scan: it puts a finger on the scanner and drags it, a
// few pixels per frame, to the first spot not yet read, then holds still there until the spot is
// read and gone, and moves on to the next. It acts only through synthetic pointer input, at most
// one event per frame; it reads the spots' world positions as a player sees them on screen.

#include "engine/core/Math.h"

class HeartRhythmOperation;

namespace Engine {
class Camera;
class PointerInput;
}  // namespace Engine

namespace Autoplay {

class HeartRoutine {
 public:
  // Screen pixels per frame the finger moves towards the next spot.
  static constexpr float STEP = 8;

  // Queues this frame's pointer event; false when no spot is left to read (nothing queued).
  bool Step(Engine::PointerInput& input, const Engine::Camera& camera, const HeartRhythmOperation& operation);
  // Lifts the finger when it is down (the operation ended).
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }
  [[nodiscard]] Engine::Vec2 Position() const { return _position; }

 private:
  bool _pressed = false;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
