#pragma once
// Reads the game's state and says what a finger should do next, without doing it: the scripted
// player's choices in the game scene, offered to a player outside the game (the browser test's
// real touch input). It never injects input and changes nothing.
//
// In order of preference:
//   - while an operation runs: a stroke for a swipe operation (the incision line from its start
//     to its end on screen, when that line runs in a direction the operation accepts, else a
//     stroke in its first accepted direction across the middle of the input surface), with the
//     largest movement per frame that still counts in full; other kinds are Unsupported;
//   - a lit target button that is the top-most element at its centre: a tap there;
//   - two inventory slots holding the same item that merges further up the level's chain, with no
//     slot chosen: a drag from the first to the second;
//   - the end-of-level window still opening: Wait;
//   - the start button, else the top-most next-level button: a tap;
//   - otherwise Wait (a tween or a scene load is under way).
// Points are window pixels with the origin at the bottom-left, y up (as PointerInput takes them).
//
// A stroke counts the drag magnitude of each frame in an accepted direction, capped, against the
// line's length: one pass along a slanted line does not finish it, so a player repeats strokes
// until the plan changes.
//
// Ownership: a short-lived object over the runtime; its lists are reused between calls to Next.

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"

#include <string>
#include <vector>

class ItemSlot;
class LoadNextLevelButton;
class Operation;
class SwipeOperation;
class TargetButton;
class UIInput;

namespace Engine {
class Component;
}

namespace Autoplay {

enum class GestureKind {
  Wait,         // nothing to do this moment; ask again later
  Tap,          // down and up at From
  Drag,         // down at From, move to To, up there
  Stroke,       // down at From, move to To no faster than StepCap per frame, up there
  Unsupported,  // an operation runs that no plan covers (OperationType names it)
};

enum class GestureReason {
  None,
  Start,      // the start button
  NextLevel,  // the next-level button
  Target,     // a lit target button
  Merge,      // two equal inventory items
  Operation,  // the running operation
  Busy,       // something is under way (a chosen slot, a tween, the end-of-level window)
};

struct Gesture {
  GestureKind Kind = GestureKind::Wait;
  GestureReason Reason = GestureReason::None;
  Engine::Vec2 From{0};
  Engine::Vec2 To{0};
  // Stroke: the largest movement along either axis per frame that counts in full (window pixels).
  float StepCap = 0;
  // Stroke: the running operation's progress (1 or more once done).
  float Progress = 0;
  // Stroke and Unsupported: the running operation's registered type and object name.
  std::string OperationType;
  std::string ObjectName;
};

[[nodiscard]] const char* NameOf(GestureKind kind);
[[nodiscard]] const char* NameOf(GestureReason reason);

class GesturePlanner {
 public:
  explicit GesturePlanner(Engine::Runtime& runtime) : _runtime(&runtime) {}

  // The next gesture for the scene as it is now.
  [[nodiscard]] Gesture Next();

  // The centre of an active component's screen rectangle (false when it is hidden or has no area).
  [[nodiscard]] static bool FindCentre(const Engine::Component* component, Engine::Vec2& centre);

 private:
  [[nodiscard]] Operation* FindRunningOperation();
  [[nodiscard]] UIInput* FindInputSurface(Engine::PixelRect& rect);
  [[nodiscard]] Gesture PlanOperation(Operation& operation);
  [[nodiscard]] Gesture PlanStroke(SwipeOperation& operation);
  [[nodiscard]] bool FindLitTarget(Engine::Vec2& centre);
  [[nodiscard]] bool FindMerge(Engine::Vec2& from, Engine::Vec2& to);
  [[nodiscard]] const Engine::Component* TopNextLevelButton();

  Engine::Runtime* _runtime;
  std::vector<Operation*> _operations;
  std::vector<UIInput*> _surfaces;
  std::vector<TargetButton*> _targetButtons;
  std::vector<LoadNextLevelButton*> _nextButtons;
};

}  // namespace Autoplay
