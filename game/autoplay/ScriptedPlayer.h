#pragma once
// The scripted player: plays the game through the same input path as a person (synthetic pointer
// down, move and up on the runtime's PointerInput, at most one event per frame) and reads the
// game's state to decide what to do. It is the game's end-to-end test and demo mode.
//
// Each frame, at the end of the frame's logic (FramePhase::Late), it looks for the running
// operation (the first whose logic task runs), reports the one it was playing when that stopped
// running (one line naming the operation's type and object), and queues the next input for the
// running one through its kind's routine, to be applied at the next frame's input. Kinds without
// a routine are reported once and left alone.
//
// In the game scene it also does what a player does between operations: it presses the start
// button, drags equal inventory items onto each other until an operation's instrument exists,
// presses that instrument's lit target button once the button is the top-most element at its
// point, and presses the next-level button once a level is complete. It prints one line per
// completed level.
//
// AllDone() is true once the scene's work is finished (an operation sandbox whose operations all
// completed, or LevelTarget levels completed in the game scene); OutOfFrames() once FrameBudget
// frames have passed without that.
//
// Ownership: a runtime service (runtime.Service<Autoplay::ScriptedPlayer>()); it keeps only weak
// handles to the game's objects.

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLookup.h"
#include "game/autoplay/CircularRoutine.h"
#include "game/autoplay/DragRoutine.h"
#include "game/autoplay/GauzeRoutine.h"
#include "game/autoplay/HeartRoutine.h"
#include "game/autoplay/SawRoutine.h"
#include "game/autoplay/StapleRoutine.h"
#include "game/autoplay/SuctionRoutine.h"
#include "game/autoplay/SwipeRoutine.h"
#include "game/autoplay/TapRoutine.h"
#include "game/autoplay/TweezersRoutine.h"
#include "game/autoplay/XRayRoutine.h"
#include "game/inventory/UIInput.h"
#include "game/operations/Operation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EndLevelListener;
class FlowManager;
class InventoryManager;
class LoadNextLevelButton;
class OperationSandbox;
class StartButton;
class TargetButton;

namespace Autoplay {

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(Engine::Runtime& runtime);
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // Frames the player may take before it gives up (a minute of play at 60 fps is ~3600).
  std::int64_t FrameBudget = 36000;
  // Levels to complete in the game scene before AllDone (0: play on without an end).
  int LevelTarget = 0;
  // Receives one line per completed operation; the default prints it to standard output.
  std::function<void(const std::string&)> Output;

  [[nodiscard]] bool AllDone() const { return _allDone; }
  [[nodiscard]] bool OutOfFrames() const { return !_allDone && _frames >= FrameBudget; }
  [[nodiscard]] std::int64_t Frames() const { return _frames; }
  [[nodiscard]] int LevelsCompleted() const { return _levelsCompleted; }
  // Registered type names of the operations completed so far, in completion order.
  [[nodiscard]] const std::vector<std::string>& Completed() const { return _completed; }

 private:
  void Tick();
  void Report(Operation& operation);
  [[nodiscard]] Operation* FindRunningOperation();
  [[nodiscard]] bool FindInputSurface(Engine::PixelRect& rect);
  void Play(Operation& operation);
  // Between operations: a lit target button, else a merge, else the start or next-level button.
  void PlayBetweenOperations();
  [[nodiscard]] bool PressLitTarget(Engine::PointerInput& input);
  [[nodiscard]] bool StartMerge();
  // Counts a level the moment the flow reports it complete, with its report line.
  void WatchLevels();
  [[nodiscard]] static bool FindButton(const Engine::Component* button, Engine::PixelRect& rect);
  [[nodiscard]] const Engine::Component* TopNextLevelButton();

  Engine::Runtime* _runtime;
  Engine::PhaseHandlerId _handler;
  Engine::Ref<Operation> _playing;
  // What the player looks at every frame, walked for again only when the scenes' hierarchy changed.
  Engine::SceneLookup<Operation> _operations;
  Engine::SceneLookup<UIInput> _surfaces;
  Engine::SceneLookup<LoadNextLevelButton> _nextButtons;
  Engine::SceneLookup<TargetButton> _targetButtons;
  Engine::SceneLookup<OperationSandbox> _sandbox;
  Engine::SceneLookup<EndLevelListener> _endOfLevel;
  Engine::SceneLookup<StartButton> _startButton;
  Engine::SceneLookup<InventoryManager> _inventory;
  Engine::SceneLookup<FlowManager> _flow;
  SwipeRoutine _swipe;
  SawRoutine _saw;
  StapleRoutine _staple;
  SuctionRoutine _suction;
  GauzeRoutine _gauze;
  XRayRoutine _xray;
  HeartRoutine _heart;
  CircularRoutine _circular;
  TapRoutine _tap;
  DragRoutine _drag;
  TweezersRoutine _tweezers;
  std::vector<std::string> _completed;
  std::vector<std::string> _warned;
  std::int64_t _frames = 0;
  int _levelsCompleted = 0;
  int _operationsThisLevel = 0;
  double _levelStartTime = 0;
  bool _levelWasComplete = false;
  bool _allDone = false;
};

}  // namespace Autoplay
