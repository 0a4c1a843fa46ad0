#pragma once
// How the suction is played: the finger goes down where the tube's tip comes to lie over the
// area to clean (the first collider of the operation's mask) and stays down, circling slowly over
// the area as a player sweeping the tube would, until the operation completes.

#include "game/autoplay/OperationRoutine.h"

#include <optional>

class SuctionOperation;

namespace Autoplay {

class SuctionRoutine : public OperationRoutine<SuctionOperation> {
 public:
  // Radians the finger turns around the area's centre per frame.
  static constexpr float TURN = 0.05f;
  // Radius of the circle as a share of the area's smaller half-width.
  static constexpr float REACH = 0.3f;

  // The table point the finger aims at for the tip to be over the area, `angle` radians round it.
  [[nodiscard]] static std::optional<Engine::Vec3> AimPoint(const SuctionOperation& operation, float angle);

  void Reset() override { _angle = 0; }

 protected:
  [[nodiscard]] Gesture PlanFor(SuctionOperation& operation, const PlanContext& context) override;

 private:
  float _angle = 0;
};

}  // namespace Autoplay
