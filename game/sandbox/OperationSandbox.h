#pragma once
// A stand-alone scene for trying out operation kinds without a level around them: it prepares
// the listed operations (Init with the sandbox's spawn point and no operations manager) on its
// first frame and starts them one after the other, each on the frame after the previous one
// completed. Every operation kind gets a sandbox scene built this way (assets/scenes/sandbox/).
// When the scene's container binds a LevelNotifier, each start and completion is raised on it as
// a level would (OnOperationStarted after the start, OnOperationCompleted), so parts that follow
// operations (a tray, a camera) can be tried out too.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/Operation.h"

#include <memory>

#include <vector>

class OperationSandbox : public Engine::Component {
 public:
  // The operation running now, or null (before the first start and after the last completion).
  [[nodiscard]] Operation* Current() const;
  [[nodiscard]] int CompletedCount() const { return _completed; }
  [[nodiscard]] int OperationCount() const { return static_cast<int>(_operations.size()); }
  // True once every listed operation completed.
  [[nodiscard]] bool Finished() const { return _prepared && _completed >= OperationCount(); }

  static void Describe(Engine::TypeBuilder<OperationSandbox>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void StartNext();
  void OnOperationCompleted(Operation& operation);

  std::vector<Engine::Ref<Operation>> _operations;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  Engine::Ref<Engine::Transform> _spawnPoint;
  int _next = 0;
  int _completed = 0;
  int _running = -1;
  bool _prepared = false;
  bool _startPending = false;
};
