#pragma once
// Starts a level's operations by itself, one at a time, as each stage begins: the next waiting
// operation of the stage starts on the frame after the previous one completed. It stands in for
// the player's instrument delivery where a scene has no target buttons.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/LevelNotifier.h"

#include <memory>

class Operation;

class StageOperationStarter : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier);
  static void Describe(Engine::TypeBuilder<StageOperationStarter>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void HandleStageStart() { _startPending = true; }
  void HandleOperationCompleted(Operation& operation);
  void StartNext();

  std::shared_ptr<LevelNotifier> _levelNotifier;
  bool _startPending = false;
};
