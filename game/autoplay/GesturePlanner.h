#pragma once
// Reads the game's state and says what a finger should do next, without doing it: the scripted
// player performs its answers (GesturePerformer), and a player outside the game (the browser
// test's real touch input) can ask for them too. It never injects input and changes nothing in
// the game.
//
// In order of preference:
//   - a tutorial window open (a window whose asset's name ends in "Tutorial"): Wait until it has
//     been up READ_SECONDS of game time, as a person reads it, then a tap on it (a new press);
//   - while an operation runs: what its kind's routine says (RoutineTable, by the operation's
//     type), Unsupported for a kind without one;
//   - a lit target button that is the top-most element at its centre: a tap there;
//   - a slot chosen in the inventory: Wait;
//   - two inventory slots holding the same item that merges further up the level's chain: a drag
//     from the first to the second;
//   - the end-of-level window still opening, or its coins still flying to the counter: Wait;
//   - the start button, else the top-most next-level button: a tap;
//   - otherwise Wait (a tween or a scene load is under way).
// Points are window pixels with the origin at the bottom-left, y up (as PointerInput takes them).
// Routines read where pointer 0 is (held or not) to go on from there.
//
// The planner remembers between calls what a person would: when it first saw a tutorial window,
// and where a routine is in its pattern (a row of the gauze, the angle of a circle), so each
// call is one step of play; operation gestures that keep the finger down (Hold) are asked for
// again every frame. Finding objects goes through SceneLookup and allocates nothing once the
// scene is up.
//
// Ownership: a runtime service, or a member of the scripted player; it keeps weak handles only.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLookup.h"
#include "engine/render/DrawList.h"
#include "game/autoplay/Gesture.h"
#include "game/autoplay/RoutineTable.h"

#include <cstdint>

class CoinFlight;
class EndLevelListener;
class FlowManager;
class InventoryManager;
class LoadNextLevelButton;
class Operation;
class StartButton;
class TargetButton;
class UIInput;

namespace DarirUreDuvideder::UserInterfaceManager {
class Window;
}

namespace Engine {
class Component;
}

namespace Autoplay {

class GesturePlanner {
 public:
  // Game seconds a tutorial window stays up before the planner taps it away (the game keeps
  // every tutorial up at least 0.8 s).
  static constexpr double READ_SECONDS = 1.0;

  explicit GesturePlanner(Engine::Runtime& runtime) : _runtime(&runtime) {}
  GesturePlanner(const GesturePlanner&) = delete;
  GesturePlanner& operator=(const GesturePlanner&) = delete;

  // The next gesture for the scene as it is now.
  [[nodiscard]] Gesture Next();

  // The operation whose logic runs (the first found), or null.
  [[nodiscard]] Operation* RunningOperation();
  // The level's flow manager, or null outside the game scene.
  [[nodiscard]] FlowManager* Flow();

  // The centre of an active component's screen rectangle (false when it is hidden or has no area).
  [[nodiscard]] static bool FindCentre(const Engine::Component* component, Engine::Vec2& centre);

 private:
  [[nodiscard]] bool PlanTutorial(Gesture& gesture);
  [[nodiscard]] Gesture PlanOperation(Operation& operation);
  [[nodiscard]] const UIInput* FindInputSurface(Engine::PixelRect& rect);
  [[nodiscard]] bool FindLitTarget(Engine::Vec2& centre);
  [[nodiscard]] bool FindMerge(const InventoryManager& inventory, Engine::Vec2& from, Engine::Vec2& to);
  [[nodiscard]] const Engine::Component* TopNextLevelButton();

  Engine::Runtime* _runtime;
  RoutineTable _routines;
  Engine::Ref<Operation> _planned;  // the operation the routines last planned for
  Engine::Ref<DarirUreDuvideder::UserInterfaceManager::Window> _tutorial;
  std::uint64_t _tutorialOpenings = 0;
  double _tutorialSeenAt = 0;
  Engine::SceneLookup<Operation> _operations;
  Engine::SceneLookup<UIInput> _surfaces;
  Engine::SceneLookup<TargetButton> _targetButtons;
  Engine::SceneLookup<LoadNextLevelButton> _nextButtons;
  Engine::SceneLookup<StartButton> _startButton;
  Engine::SceneLookup<EndLevelListener> _endOfLevel;
  Engine::SceneLookup<CoinFlight> _coinFlights;
  Engine::SceneLookup<InventoryManager> _inventory;
  Engine::SceneLookup<FlowManager> _flow;
  Engine::SceneLookup<DarirUreDuvideder::UserInterfaceManager::Window> _windows;
};

}  // namespace Autoplay
