/*
 * Plays the game from a Late-phase tick by choosing one routine for the moment and letting it
 * queue pointer input. While an operation runs, Play picks the routine by the operation's type; in
 * between, PlayBetweenOperations presses lit targets, drags merges and taps the start or
 * next-level button. _playing remembers the operation from the tick before, so that when it stops
 * running a finished one can be reported and the finger lifted. WatchLevels counts completed
 * levels, and the run ends when the sandbox has finished or the level target is reached.
 */
#include "game/autoplay/ScriptedPlayer.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/StartButton.h"
#include "game/flow/EndLevelListener.h"
#include "game/flow/FlowManager.h"
#include "game/flow/LoadNextLevelButton.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/TargetButton.h"
#include "game/inventory/UIInput.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/circular/CircularMovementOperation.h"
#include "game/operations/gauze/BlotWithGauzeOperation.h"
#include "game/operations/heart/HeartRhythmOperation.h"
#include "game/operations/saw/SawOperation.h"
#include "game/operations/stroke/SwipeOperation.h"
#include "game/operations/suction/SuctionOperation.h"
#include "game/operations/tap/TapOperation.h"
#include "game/operations/tweezers/TweezersOperation.h"
#include "game/operations/tweezers/TweezersStaplerOperation.h"
#include "game/operations/xray/XRayOperation.h"
#include "game/sandbox/OperationSandbox.h"
#include "game/save/GameSaver.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>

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
    // Flushed line by line so that progress shows at once even when stdout is a pipe or a file.
    std::fflush(stdout);
  };
  // Late: after the frame's UI events, physics and logic, so the input queued here is applied at
  // the very next frame's input phase.
  _handler = runtime.AddPhaseHandler(Engine::FramePhase::Late, [this] { Tick(); });
}

ScriptedPlayer::~ScriptedPlayer() {
  // The handler's lambda captures this, so it must be gone before the object is; the runtime in
  // turn has to outlive the player.
  _runtime->RemovePhaseHandler(_handler);
}

Operation* ScriptedPlayer::FindRunningOperation() {
  return _operations.FindIf(*_runtime, [](const Operation& operation) { return operation.IsLogicRunning(); });
}

bool ScriptedPlayer::FindInputSurface(Engine::PixelRect& rect) {
  // The predicate fills rect as it tests each surface, so after a failed search it may hold the
  // rectangle of a rejected one; use it only when the result is true.
  return _surfaces.FindIf(*_runtime, [&rect](const UIInput& surface) {
    if (!surface.IsActiveAndEnabled()) return false;
    const auto* rectTransform = surface.GetComponent<Engine::Ui::RectTransform>();
    if (rectTransform == nullptr) return false;
    rect = rectTransform->ScreenRect();
    return rect.W > 0 && rect.H > 0;
  }) != nullptr;
}

void ScriptedPlayer::Report(Operation& operation) {
  const std::string type = TypeNameOf(operation);
  _completed.push_back(type);
  ++_operationsThisLevel;
  if (Output) Output("completed " + type + " '" + operation.Owner().Name() + "'");
}

void ScriptedPlayer::Tick() {
  // Once the run is done the handler stays registered but does nothing, so the counters keep their
  // final values.
  if (_allDone) return;
  ++_frames;
  Engine::PointerInput& input = _runtime->Service<Engine::PointerInput>();

  Operation* running = FindRunningOperation();
  if (!_playing.IsEmpty() && _playing.Get() != running) {
    // The operation we were playing stopped running: completed, unless it vanished unfinished.
    if (Operation* done = _playing.Get(); done != nullptr && done->Progress() >= 1) Report(*done);
    // Any of these may have been playing, so all of them are asked to let go. This comes before
    // Play, so when one operation directly follows another the old release is queued ahead of the
    // new press, even within the same tick.
    _swipe.Release(input);
    _saw.Release(input);
    _staple.Release(input);
    _suction.Release(input);
    _tweezers.Release(input);
    _gauze.Release(input);
    _xray.Release(input);
    _heart.Release(input);
    _circular.Release(input);
    _playing = nullptr;
  }
  if (running != nullptr) {
    _playing = running;
    Play(*running);
  } else {
    PlayBetweenOperations();
  }
  // Comes after the report above, so that the operation that ends a level is counted in that
  // level's line before the counter is reset.
  WatchLevels();

  const auto* sandbox = _sandbox.First(*_runtime);
  // A finished sandbox does not end the run by itself: an operation still running is played on
  // first.
  if (sandbox != nullptr && sandbox->Finished() && running == nullptr) _allDone = true;
  // A LevelTarget of zero or less sets no limit.
  if (LevelTarget > 0 && _levelsCompleted >= LevelTarget) _allDone = true;
  // The frame count rises by one per tick, so comparing for equality lets the message through on a
  // single tick instead of on each one after the budget is spent.
  if (OutOfFrames() && _frames == FrameBudget) {
    Engine::Log::Error("Autoplay: gave up after {} frames with {}", _frames,
                       running != nullptr ? "'" + running->Owner().Name() + "' still running" : "nothing to play");
  }
}

// Serves item slots as well as buttons: StartMerge calls it for both ends of a drag. rect is
// written before its size is tested, so it counts only on true.
bool ScriptedPlayer::FindButton(const Engine::Component* button, Engine::PixelRect& rect) {
  if (button == nullptr || !button->IsActiveAndEnabled()) return false;
  const auto* rectTransform = button->GetComponent<Engine::Ui::RectTransform>();
  if (rectTransform == nullptr) return false;
  rect = rectTransform->ScreenRect();
  return rect.W > 0 && rect.H > 0;
}

const Engine::Component* ScriptedPlayer::TopNextLevelButton() {
  // Several may show at once (the game's own and one inside an end-of-level window over it): the
  // one on the highest canvas takes the tap.
  const Engine::Component* top = nullptr;
  int topOrder = 0;
  _nextButtons.ForEach(*_runtime, [&top, &topOrder](const LoadNextLevelButton& button) {
    const auto* canvas = button.Owner().GetComponentInParent<Engine::Ui::Canvas>();
    const int order = canvas != nullptr ? canvas->SortOrder() : 0;
    // The null test admits a first button of any order, negative ones included; on equal orders
    // the one met first stays.
    if (top == nullptr || order > topOrder) {
      top = &button;
      topOrder = order;
    }
  });
  return top;
}

void ScriptedPlayer::PlayBetweenOperations() {
  Engine::PointerInput& input = _runtime->Service<Engine::PointerInput>();
  // Runs ahead of the early returns below, so the tap routine gets its tick also on frames spent
  // on a drag or a wait.
  _tap.Tick();
  if (_drag.IsRunning()) {
    _drag.Step(input);
    return;
  }
  if (_tap.IsBusy()) {
    _tap.Step(input, {});
    return;
  }
  if (PressLitTarget(input)) return;
  if (StartMerge()) {
    // StartMerge only sets the drag up. Stepping it here queues the press in this same tick, and
    // the IsRunning branch above carries on from the next one.
    _drag.Step(input);
    return;
  }
  Engine::PixelRect rect;
  // A player reads the end-of-level window before moving on; its own next button is the one on top.
  const auto* endOfLevel = _endOfLevel.First(*_runtime);
  if (endOfLevel != nullptr && endOfLevel->IsWindowPending()) {
    _tap.Release(input);
    return;
  }
  if (FindButton(_startButton.First(*_runtime), rect) || FindButton(TopNextLevelButton(), rect)) {
    _tap.Step(input, rect);
  }
}

bool ScriptedPlayer::PressLitTarget(Engine::PointerInput& input) {
  auto& events = _runtime->Service<Engine::Ui::EventSystem>();
  Engine::PixelRect rect;
  const TargetButton* pressed = _targetButtons.FindIf(*_runtime, [&events, &rect](const TargetButton& button) {
    if (!button.IsLit() || !FindButton(&button, rect)) return false;
    // Pressed only where a finger would reach it: nothing else on top at its centre.
    const Engine::Vec2 centre(rect.X + rect.W * 0.5f, rect.Y + rect.H * 0.5f);
    const Engine::Ui::Graphic* hit = events.RaycastTopmost(centre);
    // The ray may hit a graphic on a child of the button, so the comparison goes through the
    // parents; a different button on top fails it too.
    return hit != nullptr && hit->GetComponentInParent<TargetButton>() == &button;
  });
  if (pressed == nullptr) return false;
  _tap.Step(input, rect);
  return true;
}

bool ScriptedPlayer::StartMerge() {
  const InventoryManager* inventory = _inventory.First(*_runtime);
  const FlowManager* flow = _flow.First(*_runtime);
  const OperationsManager* level = flow != nullptr ? flow->CurrentOperations() : nullptr;
  if (inventory == nullptr || level == nullptr || inventory->ChosenSlot() != nullptr) return false;
  const auto& slots = inventory->Slots();
  for (std::size_t a = 0; a < slots.size(); ++a) {
    const ItemSlot* from = slots[a].Get();
    if (from == nullptr || !from->Data() || from->IsTargetData() || !level->GetNextItem(from->Data().get())) continue;
    // Starting at a + 1 tries each pair once and keeps a slot from matching itself. Equality is on
    // the item data, and a pair with a hidden slot is passed over for the next one.
    for (std::size_t b = a + 1; b < slots.size(); ++b) {
      const ItemSlot* to = slots[b].Get();
      if (to == nullptr || to->Data() != from->Data()) continue;
      Engine::PixelRect fromRect;
      Engine::PixelRect toRect;
      if (!FindButton(from, fromRect) || !FindButton(to, toRect)) continue;
      _drag.Begin({fromRect.X + fromRect.W * 0.5f, fromRect.Y + fromRect.H * 0.5f},
                  {toRect.X + toRect.W * 0.5f, toRect.Y + toRect.H * 0.5f});
      return true;
    }
  }
  return false;
}

void ScriptedPlayer::WatchLevels() {
  const FlowManager* flow = _flow.First(*_runtime);
  if (flow == nullptr) return;
  const bool complete = flow->IsLevelComplete();
  // Counts the change from incomplete to complete, so a level that stays complete for 200 ticks
  // adds one, not 200.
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
  // Stored on both outcomes: the return to false is what lets the next completion count.
  _levelWasComplete = complete;
}

// Tests the types in turn. A branch that returns ends the search, while one that lacks what it
// needs, such as a camera or a surface for the saw, falls through to the later tests and at last
// to the error. A swipe that cannot be played is different: it logs its own cause and returns.
void ScriptedPlayer::Play(Operation& operation) {
  Engine::PointerInput& input = _runtime->Service<Engine::PointerInput>();
  if (auto* swipe = dynamic_cast<SwipeOperation*>(&operation)) {
    Engine::PixelRect surface;
    if (swipe->InputTypes().empty() || !FindInputSurface(surface)) {
      // Keyed by type and object name, so two objects of one type each get their own message, and
      // only once although Play comes here on every tick.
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
  if (auto* saw = dynamic_cast<SawOperation*>(&operation)) {
    Engine::PixelRect surface;
    if (!saw->InputTypes().empty() && FindInputSurface(surface)) {
      _saw.Step(input, surface, saw->InputTypes());
      return;
    }
  }
  if (auto* tap = dynamic_cast<TapOperation*>(&operation)) {
    _staple.Step(input, *tap);
    return;
  }
  if (auto* suction = dynamic_cast<SuctionOperation*>(&operation)) {
    _suction.Step(input, *suction);
    return;
  }
  if (auto* gauze = dynamic_cast<BlotWithGauzeOperation*>(&operation)) {
    if (_gauze.Step(input, *gauze)) return;
  }
  if (auto* xray = dynamic_cast<XRayOperation*>(&operation)) {
    if (_xray.Step(input, *xray)) return;
  }
  if (auto* heart = dynamic_cast<HeartRhythmOperation*>(&operation)) {
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
      (void)_heart.Step(input, *camera, *heart);  // with every spot read the finger just stays
      return;
    }
  }
  if (auto* circular = dynamic_cast<CircularMovementOperation*>(&operation)) {
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
      _circular.Step(input, *camera, *circular);
      return;
    }
  }
  const std::string type = TypeNameOf(operation);
  // Without the list the message would be written again on every tick the operation runs; here one
  // per type is enough.
  if (std::find(_warned.begin(), _warned.end(), type) == _warned.end()) {
    _warned.push_back(type);
    Engine::Log::Error("Autoplay: no routine plays {} yet", type);
  }
}

}  // namespace Autoplay
