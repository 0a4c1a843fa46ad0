#pragma once
// A swipe whose idle hint hand (IdleHint) sweeps the path from its start to its end: pointer down
// and up are the activity (drags are not), and the completion hides it. The scalpel, the
// catheter and the thread are swipes of this kind. What the swipe draws (the object of Anim: the
// incision, the stitches) is hidden from the load until the operation starts, so a later stage
// shows nothing of itself before its turn.

#include "game/operations/IdleHint.h"
#include "game/operations/stroke/SwipeOperation.h"

class HintedSwipeOperation : public SwipeOperation {
 public:
  HintedSwipeOperation();

  void StartOperation() override;

  [[nodiscard]] IdleHint* Hint() override { return &_hint; }

  static void Describe(Engine::TypeBuilder<HintedSwipeOperation>& t);

 protected:
  void OnCreate() override;
  void CompleteOperation() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void DoLogic() override;

  IdleHint _hint;
};
