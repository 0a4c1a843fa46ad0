#pragma once
// How the gesture planner plays one kind of operation: a routine looks at its running operation
// (and at where the finger is) and says what the finger does next; it never touches the input.
// Routines are kept in the planner's RoutineTable, one per kind, and picked by the operation's
// type. A routine may remember where it is in its pattern (a row, an angle) between plans;
// Reset forgets that when another operation starts.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "game/autoplay/Gesture.h"

class Operation;

namespace Engine {
class Camera;
class Runtime;
}  // namespace Engine

namespace Autoplay {

// Where the player's finger (pointer 0) is after this frame's input.
struct FingerState {
  bool Held = false;
  Engine::Vec2 Position{0};
};

// What a routine sees of the scene besides its operation.
struct PlanContext {
  const Engine::Camera* Camera = nullptr;  // the main camera, or null
  Engine::PixelRect Surface{};             // the input surface's screen rectangle (no area: none on screen)
  FingerState Finger;
  double Now = 0;  // game seconds
  // Drag units per window pixel on the input surface (UIInput): distances a routine means as a
  // gesture's size on the tuned window are divided by it to be the same share of any screen.
  float DragUnitsPerPixel = 1;

  [[nodiscard]] bool HasSurface() const { return Surface.W > 0 && Surface.H > 0; }
  // `world` on screen, false when there is no camera or the point is behind it.
  [[nodiscard]] bool ToScreen(const Engine::Vec3& world, Engine::Vec2& screen) const;
};

class IOperationRoutine {
 public:
  virtual ~IOperationRoutine() = default;
  // The next gesture for `operation`: Unsupported when nothing can be planned for it as the scene
  // is (no camera, nothing of it on screen).
  [[nodiscard]] virtual Gesture Plan(Operation& operation, const PlanContext& context) = 0;
  // Another operation starts: forget what was remembered of the last one.
  virtual void Reset() {}
};

// A routine for operations of type T (and its subclasses): the table only hands it those.
template <class T>
class OperationRoutine : public IOperationRoutine {
 public:
  using OperationType = T;
  [[nodiscard]] Gesture Plan(Operation& operation, const PlanContext& context) final {
    return PlanFor(static_cast<T&>(operation), context);
  }

 protected:
  [[nodiscard]] virtual Gesture PlanFor(T& operation, const PlanContext& context) = 0;
};

// A slide of at most `step` pixels from `from` towards `to`.
[[nodiscard]] Engine::Vec2 SlideTowards(Engine::Vec2 from, Engine::Vec2 to, float step);
// The finger's next point on its way to `aim`: pressed at `press` when up, else `step` pixels on.
[[nodiscard]] Gesture HoldTowards(const FingerState& finger, Engine::Vec2 press, Engine::Vec2 aim, float step);

}  // namespace Autoplay
