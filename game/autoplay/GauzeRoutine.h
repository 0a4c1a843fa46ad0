#pragma once
// How the gauze is played: the painted area is wiped row by row, one stroke a row, alternating
// sides, slowly enough that every texel of the area passes under the brush for a few frames; the
// finger lifts and presses again at the start of every row. The rows are found from the area's
// mesh bounds projected on screen, as a player sees the wound.

#include "game/autoplay/OperationRoutine.h"

class BlotWithGauzeOperation;

namespace Autoplay {

class GauzeRoutine : public OperationRoutine<BlotWithGauzeOperation> {
 public:
  // Rows across the area, and frames to cross one row.
  static constexpr int ROWS = 14;
  static constexpr int FRAMES_PER_ROW = 60;

  void Reset() override { _row = 0; }

 protected:
  [[nodiscard]] Gesture PlanFor(BlotWithGauzeOperation& operation, const PlanContext& context) override;

 private:
  int _row = 0;
};

}  // namespace Autoplay
