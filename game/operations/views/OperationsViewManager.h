#pragma once
// The row of icons at the top of the screen: one per operation of the current stage, each ticked
// when its operation completes; refreshed at every level start and stage advance. Views are made
// from a template on demand and reused; spare ones are hidden.

#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/views/OperationView.h"

#include <memory>
#include <vector>

class OperationsViewManager : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier);
  void Refresh();

  [[nodiscard]] const std::vector<Engine::Ref<OperationView>>& Views() const { return _views; }

  // For rows built in code (tests, tools); authored rows read "_prefab" and "_parent".
  void SetTemplate(std::shared_ptr<Engine::Prefab> prefab, Engine::Transform* parent) {
    _prefab = std::move(prefab);
    _parent = parent;
  }

  static void Describe(Engine::TypeBuilder<OperationsViewManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void PrepareViews(std::size_t count);
  void UpdateView(Operation& prev);

  std::shared_ptr<Engine::Prefab> _prefab;
  Engine::Ref<Engine::Transform> _parent;
  std::vector<Engine::Ref<OperationView>> _views;
  Engine::Ref<OperationsManager> _manager;
  std::shared_ptr<LevelNotifier> _levelChangesNotifier;
};
