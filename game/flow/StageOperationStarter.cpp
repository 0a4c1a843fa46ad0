/*
 * Plays through a stage's operations in stage order without the player. Stage-start and
 * operation-completed events only set a pending flag; the next OnUpdate clears it and asks the
 * level's manager for the first operation not yet done.
 */
#include "game/flow/StageOperationStarter.h"

#include "game/operations/OperationsManager.h"

#include <algorithm>

void StageOperationStarter::Construct(std::shared_ptr<LevelNotifier> levelNotifier) {
  _levelNotifier = std::move(levelNotifier);
}

void StageOperationStarter::OnCreate() {
  if (!_levelNotifier) return;
  _levelNotifier->OnStageStart.Add(this, &StageOperationStarter::HandleStageStart);
  _levelNotifier->OnOperationCompleted.Add(this, &StageOperationStarter::HandleOperationCompleted);
}

void StageOperationStarter::OnDestroy() {
  if (!_levelNotifier) return;
  _levelNotifier->OnStageStart.Remove(this, &StageOperationStarter::HandleStageStart);
  _levelNotifier->OnOperationCompleted.Remove(this, &StageOperationStarter::HandleOperationCompleted);
}

void StageOperationStarter::HandleOperationCompleted(Operation& operation) {
  (void)operation;
  // Starting here would run DoOperation inside the completion event, while other handlers may
  // still be waiting for it.
  _startPending = true;
}

void StageOperationStarter::OnUpdate() {
  if (!_startPending) return;
  // Cleared before StartNext, so an event raised during the start sets it again instead of being
  // lost.
  _startPending = false;
  StartNext();
}

void StageOperationStarter::StartNext() {
  OperationsManager* manager = _levelNotifier ? _levelNotifier->Manager() : nullptr;
  if (manager == nullptr) return;
  const auto& done = manager->PreviousOperations();
  for (Operation* operation : manager->Stage()) {
    if (operation->IsLogicRunning()) return;  // one at a time
  }
  for (Operation* operation : manager->Stage()) {
    // With A, B and C in the stage and A already done, B starts; when all three are done, nothing
    // does.
    const bool completed =
        std::any_of(done.begin(), done.end(), [operation](const auto& ref) { return ref.Get() == operation; });
    if (!completed) {
      manager->DoOperation(operation);
      return;
    }
  }
}

void StageOperationStarter::Describe(Engine::TypeBuilder<StageOperationStarter>& t) {
  t.Inject(&StageOperationStarter::Construct);
}
