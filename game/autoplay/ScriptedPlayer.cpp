/*
 * Plays the game once per frame by turning planned gestures into synthetic pointer events. Tick
 * first settles the operation played so far, reporting it if finished and cancelling a held press,
 * then lets Perform advance the gesture, and last has WatchLevels look for a completed level.
 * _playing carries the operation over from the previous frame, so its end shows as a difference
 * from the planner's running one.
 */
#include "game/autoplay/ScriptedPlayer.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "game/flow/FlowManager.h"
#include "game/operations/Operation.h"
#include "game/sandbox/OperationSandbox.h"
#include "game/save/GameSaver.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>

namespace Autoplay {

ScriptedPlayer::ScriptedPlayer(Engine::Runtime& runtime) : _runtime(&runtime), _planner(runtime) {
  Output = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  // Late: after the frame's UI events, physics and logic, so the input queued here is applied at
  // the very next frame's input phase.
  _handler = runtime.AddPhaseHandler(Engine::FramePhase::Late, [this] { Tick(); });
}

ScriptedPlayer::~ScriptedPlayer() {
  // The handler captures this, so it must be removed before the object goes away.
  _runtime->RemovePhaseHandler(_handler);
}

void ScriptedPlayer::Report(Operation& operation) {
  const Engine::TypeInfo* type = Engine::TypeRegistry::Global().TypeOf(operation);
  std::string name = type != nullptr ? type->Name : "Operation";
  if (Output) Output("completed " + name + " '" + operation.Owner().Name() + "'");
  // The name is moved away here, so the output line has to be built first.
  _completed.push_back(std::move(name));
  ++_operationsThisLevel;
}

void ScriptedPlayer::Tick() {
  if (_allDone) return;
  ++_frames;
  Engine::PointerInput& input = _runtime->Service<Engine::PointerInput>();

  Operation* running = _planner.RunningOperation();
  bool lifted = false;
  if (!_playing.IsEmpty() && _playing.Get() != running) {
    // The operation we were playing stopped running: completed, unless it vanished unfinished.
    if (Operation* done = _playing.Get(); done != nullptr && done->Progress() >= 1) Report(*done);
    // Cleared so that one ending is reported once, even when nothing runs next.
    _playing = nullptr;
    if (_performer.IsPressed()) lifted = _performer.Cancel(input);
  }
  if (running != nullptr) _playing = running;
  // A lift uses up this frame's single event, so the next gesture waits a frame.
  if (!lifted) Perform(input);
  WatchLevels();

  const auto* sandbox = _sandbox.First(*_runtime);
  // Requiring that nothing runs lets the ending step above handle the last operation before
  // ticking stops.
  if (sandbox != nullptr && sandbox->Finished() && running == nullptr) _allDone = true;
  if (LevelTarget > 0 && _levelsCompleted >= LevelTarget) _allDone = true;
  // The equality logs this once, on the frame that reaches the budget. Finishing on that same
  // frame does not count as giving up, since _allDone is already set.
  if (OutOfFrames() && _frames == FrameBudget) {
    Engine::Log::Error("Autoplay: gave up after {} frames with {}", _frames,
                       running != nullptr ? "'" + running->Owner().Name() + "' still running" : "nothing to play");
  }
}

void ScriptedPlayer::Perform(Engine::PointerInput& input) {
  if (!_performer.IsBusy()) {
    const Gesture gesture = _planner.Next();
    if (gesture.Kind == GestureKind::Unsupported) {
      std::string what = fmt::format("{} '{}'", gesture.OperationType, gesture.ObjectName);
      // An unplayable operation may be planned again and again, so it is logged once per type and
      // object name; two objects sharing both share one message.
      if (std::find(_warned.begin(), _warned.end(), what) == _warned.end()) {
        Engine::Log::Error("Autoplay: no plan plays {}", what);
        _warned.push_back(std::move(what));
      }
    }
    _performer.Begin(gesture);
  }
  // Runs in the same frame as Begin, so a new gesture does not lose a frame.
  _performer.Step(input);
}

void ScriptedPlayer::WatchLevels() {
  const FlowManager* flow = _planner.Flow();
  if (flow == nullptr) return;
  const bool complete = flow->IsLevelComplete();
  // Counts only the change from incomplete to complete; the flow may go on reporting completion
  // for many frames.
  if (complete && !_levelWasComplete) {
    ++_levelsCompleted;
    // The save has already moved on: the level just finished is the one before it.
    const int number = GameSaver::Of(*_runtime).Save().LevelProgress.LevelIndex;
    const double now = Engine::Time::TimeSinceStart();
    if (Output) {
      Output(fmt::format("level {} completed: {} operation{}, {:.1f} s", number, _operationsThisLevel,
                         _operationsThisLevel == 1 ? "" : "s", now - _levelStartTime));
    }
    _operationsThisLevel = 0;
    // The next level is timed from here, so its seconds include whatever passes between the
    // levels.
    _levelStartTime = now;
  }
  _levelWasComplete = complete;
}

}  // namespace Autoplay
