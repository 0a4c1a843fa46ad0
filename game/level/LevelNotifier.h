#pragma once
// The level event hub: the one place that says which level runs and how it goes. Through it the
// parts of the game learn that a level is prepared, starts or completes, that a stage starts or
// completes, and that an operation starts or completes; Manager names the level being played. One
// per game scene (a single instance of the scene's container).
//
// Raisers: FlowManager (OnLevelStart, and it sets Manager) and the level's OperationsManager (the
// rest); everyone else listens. It sits at the bottom of the game's folders (game/level/), so a
// lower piece that must tell a higher one something raises an event here and the higher one
// subscribes; it includes no other game header.
//
// Order over one level: OnLevelInit (while every operation of the level is still in the scene),
// OnStageStart (stage 0), OnLevelStart; per operation OnOperationStarted and OnOperationCompleted;
// after the last operation of a stage that is not the last, the next stage's OnStageStart and then
// OnStageComplete; after the last one, OnLevelComplete.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"

#include <utility>

class Operation;
class OperationsManager;

class LevelNotifier {
 public:
  Engine::Callback<> OnLevelComplete;
  Engine::Callback<> OnLevelStart;
  Engine::Callback<> OnStageStart;
  Engine::Callback<> OnStageComplete;
  Engine::Callback<Operation&> OnOperationStarted;
  Engine::Callback<Operation&> OnOperationCompleted;
  // The level is being prepared: raised first in OperationsManager::InitLevel, while all its
  // operations are still active and none is hidden (the target handler gives each its button).
  Engine::Callback<> OnLevelInit;

  // The operations manager of the level being played; empty until the first level starts. The
  // flow sets it before it prepares the level, so every event of a level finds that level here.
  // Held as a Ref, so the hub needs no more of the operations than their names.
  [[nodiscard]] OperationsManager* Manager() const { return _manager.Get(); }
  void SetManager(Engine::Ref<OperationsManager> manager) { _manager = std::move(manager); }

 private:
  Engine::Ref<OperationsManager> _manager;
};
