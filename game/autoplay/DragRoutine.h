#pragma once
// How the scripted player drags an inventory item onto another slot: down on the first slot, a
// few steps across the screen as a finger would move, then up over the second slot. One pointer
// event per frame.

#include "engine/core/Math.h"

namespace Engine {
class PointerInput;
}

namespace Autoplay {

class DragRoutine {
 public:
  // Window pixels a step moves at most.
  static constexpr float STEP = 40;

  // Starts a drag from `from` to `to` (window pixels); ignored while one runs.
  void Begin(Engine::Vec2 from, Engine::Vec2 to);
  // Queues this frame's event; false once the drag is over (the release was queued before).
  bool Step(Engine::PointerInput& input);
  // Lifts the finger where it is, when it is down.
  void Cancel(Engine::PointerInput& input);
  [[nodiscard]] bool IsRunning() const { return _phase != Phase::Idle; }

 private:
  enum class Phase { Idle, Press, Move, Release };
  Phase _phase = Phase::Idle;
  Engine::Vec2 _position{0};
  Engine::Vec2 _target{0};
};

}  // namespace Autoplay
