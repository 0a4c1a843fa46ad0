#pragma once
// Plays one operation routine as the scripted player does, a frame at a time: the routine plans
// from where pointer 0 is, the performer carries the gesture out (one event), the frame applies it.
// For tests of a routine on its own, without the planner's choice of operation.

#include "engine/core/Runtime.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "game/autoplay/GesturePerformer.h"
#include "game/autoplay/OperationRoutine.h"

namespace Engine::Testing {

class RoutineDriver {
 public:
  explicit RoutineDriver(Runtime& runtime) : _runtime(&runtime) {}

  // The input surface's rectangle the routine sees (none by default).
  PixelRect Surface{};

  // What the routine sees now: the main camera, Surface, pointer 0 and the game time.
  [[nodiscard]] Autoplay::PlanContext Context() const {
    Autoplay::PlanContext context;
    context.Camera = Camera::Main();
    context.Surface = Surface;
    context.Now = _runtime->GetClock().Time;
    if (const PointerState* p = _runtime->Service<PointerInput>().Find(0)) {
      context.Finger.Held = p->Held;
      context.Finger.Position = p->Position;
    }
    return context;
  }

  // One frame: when the performer is free, `plan(context)` gives the next gesture. The pointer as
  // the game saw it after the frame (null when there is none).
  template <class Plan>
  const PointerState* Frame(Plan&& plan) {
    auto& input = _runtime->Service<PointerInput>();
    if (!_performer.IsBusy()) _performer.Begin(plan(Context()));
    _performer.Step(input);
    _runtime->StepFrames(1);
    return input.Find(0);
  }
  // One frame of `routine` playing `operation`.
  const PointerState* Frame(Autoplay::IOperationRoutine& routine, Operation& operation) {
    return Frame([&](const Autoplay::PlanContext& context) { return routine.Plan(operation, context); });
  }
  // Lifts the finger, and lets the frame apply it.
  void Lift() {
    (void)_performer.Cancel(_runtime->Service<PointerInput>());
    _runtime->StepFrames(1);
  }

 private:
  Runtime* _runtime;
  Autoplay::GesturePerformer _performer;
};

}  // namespace Engine::Testing
