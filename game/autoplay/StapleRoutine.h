#pragma once
// How a tap operation (the incision stapler among them) is played: a tap on the point the
// operation asks for next (the next staple position, or where the hint points), and then, as a
// player watching the stapler would, nothing until the step has played.

#include "game/autoplay/OperationRoutine.h"

class TapOperation;

namespace Autoplay {

class StapleRoutine : public OperationRoutine<TapOperation> {
 protected:
  [[nodiscard]] Gesture PlanFor(TapOperation& operation, const PlanContext& context) override;
};

}  // namespace Autoplay
