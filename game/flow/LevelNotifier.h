#pragma once
// The level event hub: how the parts of the game learn that a level or stage starts or
// completes, and that an operation starts or completes. One per game scene (a single instance of
// the scene's container). Raisers: FlowManager and OperationsManager; everyone else listens.
//
// Order over one level: OnStageStart (stage 0), OnLevelStart; per operation OnOperationStarted
// and OnOperationCompleted; after the last operation of a stage that is not the last, the next
// stage's OnStageStart and then OnStageComplete; after the last one, OnLevelComplete.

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

  // The operations manager of the level being played; empty until the first level starts. The
  // hub holds it as a Ref, so it needs no more of the operations than their names.
  [[nodiscard]] OperationsManager* Manager() const { return _manager.Get(); }
  void SetManager(Engine::Ref<OperationsManager> manager) { _manager = std::move(manager); }

 private:
  Engine::Ref<OperationsManager> _manager;
};
