#pragma once
// How the scripted player performs a suction: it presses where the tube's tip comes to lie over
// the area to clean (the first collider of the operation's mask), and holds the finger there,
// circling slowly over the area as a player sweeping the tube would, until the operation
// completes. It acts only through synthetic pointer input, one event per frame.

#include "engine/core/Math.h"

#include <optional>

namespace Engine {
class PointerInput;
}
class SuctionOperation;

namespace Autoplay {

class SuctionRoutine {
 public:
  // Radians the finger turns around the area's centre per frame.
  static constexpr float TURN = 0.05f;
  // Radius of the circle as a share of the area's smaller half-width.
  static constexpr float REACH = 0.3f;

  // Queues this frame's pointer event for `operation`. False (and nothing queued, the first time
  // with an error line) when no collider of its mask is there to aim at.
  bool Step(Engine::PointerInput& input, const SuctionOperation& operation);
  // Lifts the finger when it is down (the operation ended).
  void Release(Engine::PointerInput& input);
  [[nodiscard]] bool IsPressed() const { return _pressed; }

  // The table point the finger aims at for the tip to be over the area, `angle` radians round it.
  [[nodiscard]] static std::optional<Engine::Vec3> AimPoint(const SuctionOperation& operation, float angle);

 private:
  bool _pressed = false;
  bool _warned = false;
  float _angle = 0;
  Engine::Vec2 _position{0};
};

}  // namespace Autoplay
