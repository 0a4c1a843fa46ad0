#pragma once
// The scripted player: plays the game through the same input path as a person (synthetic pointer
// down, move and up on the runtime's PointerInput, at most one event per frame). It does not
// decide anything itself: it asks its GesturePlanner for the next gesture whenever it is free and
// performs it (GesturePerformer), at a person's pace. It is the game's end-to-end test and demo
// mode.
//
// Each frame, at the end of the frame's logic (FramePhase::Late), it reports the operation it
// was playing when that stopped running (one line naming the operation's type and object), lifts
// the finger then, and otherwise goes on with the gesture under way or starts the planner's next
// one; its events are applied at the next frame's input. An operation the planner has no plan for
// is reported once and left alone. It prints one line per completed level.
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
#include "game/autoplay/GesturePerformer.h"
#include "game/autoplay/GesturePlanner.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class OperationSandbox;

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
  void Perform(Engine::PointerInput& input);
  // Counts a level the moment the flow reports it complete, with its report line.
  void WatchLevels();

  Engine::Runtime* _runtime;
  Engine::PhaseHandlerId _handler;
  GesturePlanner _planner;
  GesturePerformer _performer;
  Engine::Ref<Operation> _playing;
  Engine::SceneLookup<OperationSandbox> _sandbox;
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
