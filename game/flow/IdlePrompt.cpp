/*
 * Measures idle time from _idleSince and pulses one hint when it grows long enough. The level and
 * operation events keep _inLevel and _running current, and a level start, an operation start or an
 * operation end also restarts the clock. OnUpdate checks this state each frame and calls Pulse,
 * which tries the running operation, then the lit button, then a mergeable pair.
 */
#include "game/flow/IdlePrompt.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/tween/Tween.h"
#include "game/operations/IdleHint.h"
#include "game/targets/OperationTargetHandler.h"
#include "game/targets/TargetButton.h"

void IdlePrompt::Construct(std::shared_ptr<LevelNotifier> levelNotifier,
                           std::shared_ptr<OperationTargetHandler> targetHandler) {
  _levelNotifier = std::move(levelNotifier);
  _targetHandler = std::move(targetHandler);
}

void IdlePrompt::OnCreate() {
  if (!_levelNotifier) return;
  _levelNotifier->OnLevelStart.Add(this, &IdlePrompt::HandleLevelStart);
  _levelNotifier->OnLevelComplete.Add(this, &IdlePrompt::HandleLevelComplete);
  _levelNotifier->OnOperationStarted.Add(this, &IdlePrompt::HandleOperationStarted);
  _levelNotifier->OnOperationCompleted.Add(this, &IdlePrompt::HandleOperationCompleted);
}

void IdlePrompt::OnDestroy() {
  if (!_levelNotifier) return;
  _levelNotifier->OnLevelStart.Remove(this, &IdlePrompt::HandleLevelStart);
  _levelNotifier->OnLevelComplete.Remove(this, &IdlePrompt::HandleLevelComplete);
  _levelNotifier->OnOperationStarted.Remove(this, &IdlePrompt::HandleOperationStarted);
  _levelNotifier->OnOperationCompleted.Remove(this, &IdlePrompt::HandleOperationCompleted);
}

void IdlePrompt::HandleLevelStart() {
  _inLevel = true;
  _running = nullptr;
  _idleSince = GetRuntime().GetClock().Time;
}

void IdlePrompt::HandleLevelComplete() {
  _inLevel = false;
}

void IdlePrompt::HandleOperationStarted(Operation& operation) {
  _running = &operation;
  _idleSince = GetRuntime().GetClock().Time;
}

void IdlePrompt::HandleOperationCompleted(Operation& operation) {
  (void)operation;
  _running = nullptr;
  _idleSince = GetRuntime().GetClock().Time;
}

void IdlePrompt::OnUpdate() {
  const double now = GetRuntime().GetClock().Time;
  // A held pointer resets the clock every frame, so the wait counts from its release.
  if (!GetRuntime().Service<Engine::PointerInput>().Pointers().empty()) _idleSince = now;
  const LoopTutorial* tutorial = _tutorial.Get();
  // With _idleSince at 10.0, the pulse comes in the first frame whose time is 13.0 or later.
  if (!_inLevel || (tutorial != nullptr && tutorial->IsRunning()) || now - _idleSince < IDLE_SECONDS) return;
  _idleSince = now;  // the next pulse comes after as long again
  Pulse();
}

void IdlePrompt::Pulse() {
  if (Operation* operation = _running.Get()) {
    IdleHint* hint = operation->Hint();
    if (hint != nullptr && hint->ShowNow()) {
      _last = Prompt::OperationHint;
      ++_count;
    }
    // A running operation ends the search even when it has no hint or ShowNow returns false; only
    // a hint that showed is counted.
    return;
  }
  if (TargetButton* button = _targetHandler ? _targetHandler->LitButton() : nullptr) {
    // Finishing the last pulse and resetting the scale gives each punch the same starting size,
    // even when the last one is still playing.
    _buttonPulse.Complete();
    button->GetTransform().SetLocalScale({1, 1, 1});
    _buttonPulse = Engine::Tween::PunchScale(button->GetTransform(), {0.25f, 0.25f, 0}, 0.5f, 4);
    _last = Prompt::Button;
    ++_count;
    return;
  }
  InventoryManager* inventory = _inventory.Get();
  // A chosen slot means a move is already under way, so no pair is pointed out.
  if (inventory == nullptr || inventory->ChosenSlot() != nullptr) return;
  const auto [a, b] = inventory->MergeablePair();
  // Only the first slot is tested: MergeablePair is taken to return either both slots or neither.
  if (a == nullptr) return;
  a->Pulse();
  b->Pulse();
  _last = Prompt::Pair;
  ++_count;
}

void IdlePrompt::Describe(Engine::TypeBuilder<IdlePrompt>& t) {
  t.Field("_inventory", &IdlePrompt::_inventory).Field("_tutorial", &IdlePrompt::_tutorial);
  t.Inject(&IdlePrompt::Construct);
}
