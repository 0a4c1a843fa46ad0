#include "game/autoplay/ScriptedPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/StartButton.h"
#include "game/flow/FlowManager.h"
#include "game/flow/LoadNextLevelButton.h"
#include "game/save/GameSaver.h"
#include "game/inventory/UIInput.h"
#include "game/operations/stroke/SwipeOperation.h"
#include "game/operations/tweezers/TweezersOperation.h"
#include "game/operations/tweezers/TweezersStaplerOperation.h"
#include "game/sandbox/OperationSandbox.h"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>

namespace Autoplay {

namespace {

std::string TypeNameOf(const Operation& operation) {
  if (const Engine::TypeInfo* type = Engine::TypeRegistry::Global().TypeOf(operation)) return type->Name;
  return "Operation";
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(Engine::Runtime& runtime) : _runtime(&runtime) {
  Output = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  // Late: after the frame's UI events, physics and logic, so the input queued here is applied at
  // the very next frame's input phase.
  _handler = runtime.AddPhaseHandler(Engine::FramePhase::Late, [this] { Tick(); });
}

ScriptedPlayer::~ScriptedPlayer() { _runtime->RemovePhaseHandler(_handler); }

Operation* ScriptedPlayer::FindRunningOperation() {
  _operations.clear();
  Engine::SceneManager::FindAll(_operations);
  for (Operation* operation : _operations)
    if (operation->IsLogicRunning()) return operation;
  return nullptr;
}

bool ScriptedPlayer::FindInputSurface(Engine::PixelRect& rect) {
  _surfaces.clear();
  Engine::SceneManager::FindAll(_surfaces);
  for (UIInput* surface : _surfaces) {
    if (!surface->IsActiveAndEnabled()) continue;
    const auto* rectTransform = surface->GetComponent<Engine::Ui::RectTransform>();
    if (rectTransform == nullptr) continue;
    rect = rectTransform->ScreenRect();
    if (rect.W > 0 && rect.H > 0) return true;
  }
  return false;
}

void ScriptedPlayer::Report(Operation& operation) {
  const std::string type = TypeNameOf(operation);
  _completed.push_back(type);
  ++_operationsThisLevel;
  if (Output) Output("completed " + type + " '" + operation.Owner().Name() + "'");
}

void ScriptedPlayer::Tick() {
  if (_allDone) return;
  ++_frames;
  Engine::PointerInput& input = _runtime->Service<Engine::PointerInput>();

  Operation* running = FindRunningOperation();
  if (!_playing.IsEmpty() && _playing.Get() != running) {
    // The operation we were playing stopped running: completed, unless it vanished unfinished.
    if (Operation* done = _playing.Get(); done != nullptr && done->Progress() >= 1) Report(*done);
    _swipe.Release(input);
    _tweezers.Release(input);
    _playing = nullptr;
  }
  if (running != nullptr) {
    _playing = running;
    Play(*running);
  } else {
    PressFlowButtons();
  }
  WatchLevels();

  const auto* sandbox = Engine::SceneManager::FindFirst<OperationSandbox>();
  if (sandbox != nullptr && sandbox->Finished() && running == nullptr) _allDone = true;
  if (LevelTarget > 0 && _levelsCompleted >= LevelTarget) _allDone = true;
  if (OutOfFrames() && _frames == FrameBudget) {
    Engine::Log::Error("Autoplay: gave up after {} frames with {}", _frames,
                       running != nullptr ? "'" + running->Owner().Name() + "' still running" : "nothing to play");
  }
}

bool ScriptedPlayer::FindButton(const Engine::Component* button, Engine::PixelRect& rect) {
  if (button == nullptr || !button->IsActiveAndEnabled()) return false;
  const auto* rectTransform = button->GetComponent<Engine::Ui::RectTransform>();
  if (rectTransform == nullptr) return false;
  rect = rectTransform->ScreenRect();
  return rect.W > 0 && rect.H > 0;
}

void ScriptedPlayer::PressFlowButtons() {
  Engine::PointerInput& input = _runtime->Service<Engine::PointerInput>();
  _tap.Tick();
  Engine::PixelRect rect;
  if (FindButton(Engine::SceneManager::FindFirst<StartButton>(), rect) ||
      FindButton(Engine::SceneManager::FindFirst<LoadNextLevelButton>(), rect)) {
    _tap.Step(input, rect);
    return;
  }
  _tap.Release(input);
}

void ScriptedPlayer::WatchLevels() {
  const FlowManager* flow = Engine::SceneManager::FindFirst<FlowManager>();
  if (flow == nullptr) return;
  const bool complete = flow->IsLevelComplete();
  if (complete && !_levelWasComplete) {
    ++_levelsCompleted;
    // The save has already moved on: the level just finished is the one before it.
    const int number = GameSaver::Save().LevelProgress.LevelIndex;
    const double now = Engine::Time::TimeSinceStart();
    if (Output) {
      Output(fmt::format("level {} completed: {} operation{}, {:.1f} s", number, _operationsThisLevel,
                         _operationsThisLevel == 1 ? "" : "s", now - _levelStartTime));
    }
    _operationsThisLevel = 0;
    _levelStartTime = now;
  }
  _levelWasComplete = complete;
}

void ScriptedPlayer::Play(Operation& operation) {
  Engine::PointerInput& input = _runtime->Service<Engine::PointerInput>();
  if (auto* swipe = dynamic_cast<SwipeOperation*>(&operation)) {
    Engine::PixelRect surface;
    if (swipe->InputTypes().empty() || !FindInputSurface(surface)) {
      const std::string what = TypeNameOf(operation) + ":" + operation.Owner().Name();
      if (std::find(_warned.begin(), _warned.end(), what) == _warned.end()) {
        _warned.push_back(what);
        Engine::Log::Error("Autoplay: cannot swipe '{}': {}", operation.Owner().Name(),
                           swipe->InputTypes().empty() ? "it accepts no direction" : "no input surface on screen");
      }
      return;
    }
    _swipe.Step(input, surface, swipe->InputTypes().front());
    return;
  }
  if (auto* tweezers = dynamic_cast<TweezersOperation*>(&operation)) return _tweezers.Step(input, *tweezers);
  if (auto* stapler = dynamic_cast<TweezersStaplerOperation*>(&operation)) return _tweezers.Step(input, *stapler);
  const std::string type = TypeNameOf(operation);
  if (std::find(_warned.begin(), _warned.end(), type) == _warned.end()) {
    _warned.push_back(type);
    Engine::Log::Error("Autoplay: no routine plays {} yet", type);
  }
}

}  // namespace Autoplay
