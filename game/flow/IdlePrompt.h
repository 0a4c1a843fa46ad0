#pragma once
// After IDLE_SECONDS of game time without input during a level, the next useful move pulses: the
// operation's own hint hand while an operation runs (its IdleHint, shown at once), else the lit
// target button, else two slots holding the same piece. It pulses again every IDLE_SECONDS while
// the player stays idle; any pointer held or pressed restarts the clock. While the loop tutorial
// runs it says nothing (the tutorial already shows the move).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/LoopTutorial.h"
#include "game/inventory/InventoryManager.h"
#include "game/level/LevelNotifier.h"

#include <memory>

class OperationTargetHandler;

class IdlePrompt : public Engine::Component {
 public:
  static constexpr double IDLE_SECONDS = 3;
  enum class Prompt { None, OperationHint, Button, Pair };

  void Construct(std::shared_ptr<LevelNotifier> levelNotifier, std::shared_ptr<OperationTargetHandler> targetHandler);
  void SetParts(InventoryManager* inventory, LoopTutorial* tutorial) {
    _inventory = inventory;
    _tutorial = tutorial;
  }

  // What the last pulse showed, and how many pulses there were.
  [[nodiscard]] Prompt LastPrompt() const { return _last; }
  [[nodiscard]] int PromptCount() const { return _count; }

  static void Describe(Engine::TypeBuilder<IdlePrompt>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void HandleLevelStart();
  void HandleLevelComplete();
  void HandleOperationStarted(Operation& operation);
  void HandleOperationCompleted(Operation& operation);
  void Pulse();

  Engine::Ref<InventoryManager> _inventory;
  Engine::Ref<LoopTutorial> _tutorial;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  std::shared_ptr<OperationTargetHandler> _targetHandler;
  Engine::Ref<Operation> _running;
  Engine::TweenHandle _buttonPulse;
  double _idleSince = 0;
  bool _inLevel = false;
  Prompt _last = Prompt::None;
  int _count = 0;
};
