/*
 * Keeps the row of operation icons in step with the current stage. A level start or a completed
 * stage leads through Refresh and Initialize to PrepareViews, which adjusts the number of visible
 * views before each is filled with its operation's instrument. A completed operation only marks
 * its view. The views are kept in _views and reused from stage to stage, so hidden ones may still
 * hold old data.
 */
#include "game/operations/views/OperationsViewManager.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/operations/OperationsManager.h"

void OperationsViewManager::Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier) {
  _levelChangesNotifier = std::move(levelChangesNotifier);
}

void OperationsViewManager::OnCreate() {
  if (!_levelChangesNotifier) return;
  _levelChangesNotifier->OnStageComplete.Add(this, &OperationsViewManager::Refresh);
  _levelChangesNotifier->OnLevelStart.Add(this, &OperationsViewManager::Refresh);
  _levelChangesNotifier->OnOperationCompleted.Add(this, &OperationsViewManager::UpdateView);
}

void OperationsViewManager::OnDestroy() {
  // All three: the hub can outlive this view (a view destroyed with its panel).
  if (!_levelChangesNotifier) return;
  _levelChangesNotifier->OnStageComplete.Remove(this, &OperationsViewManager::Refresh);
  _levelChangesNotifier->OnLevelStart.Remove(this, &OperationsViewManager::Refresh);
  _levelChangesNotifier->OnOperationCompleted.Remove(this, &OperationsViewManager::UpdateView);
}

void OperationsViewManager::Refresh() {
  // Fetched anew at each refresh; without a manager the stage counts as empty and all views are
  // hidden.
  _manager = _levelChangesNotifier ? _levelChangesNotifier->Manager() : nullptr;
  Initialize();
}

void OperationsViewManager::Initialize() {
  const OperationsManager* level = _manager.Get();
  const std::vector<Operation*> stage = level != nullptr ? level->Stage() : std::vector<Operation*>{};
  PrepareViews(stage.size());
  // The second bound covers a row that PrepareViews could not fill. level is not null inside the
  // loop, because without it the stage is empty.
  for (std::size_t i = 0; i < stage.size() && i < _views.size(); ++i) {
    // The last icon gets no connector: with 3 operations left, that is index 2.
    if (OperationView* view = _views[i].Get())
      view->Init(stage[i]->Target(), static_cast<int>(i) == level->OperationsLeft() - 1);
  }
}

// Adds views until there are count of them and never removes any. With 5 views and a count of 3,
// indices 0 to 2 are shown and 3 and 4 hidden.
void OperationsViewManager::PrepareViews(std::size_t count) {
  while (_views.size() < count) {
    if (!_prefab) {
      Engine::Log::Error("OperationsViewManager '{}': no view template is set", Name());
      break;
    }
    Engine::SceneObject* parent = _parent ? &_parent->Owner() : &Owner();
    Engine::SceneObject* made = Engine::Instantiate(*_prefab, parent);
    OperationView* view = made != nullptr ? made->GetComponentInChildren<OperationView>(true) : nullptr;
    if (view == nullptr) {
      Engine::Log::Error("OperationsViewManager '{}': the view template has no OperationView", Name());
      // The new object is not in _views yet, so it would stay in the scene with nothing here to
      // hide it.
      if (made != nullptr) Engine::SceneObject::Destroy(made);
      break;
    }
    _views.emplace_back(view);
  }
  for (std::size_t i = 0; i < _views.size(); ++i)
    if (OperationView* view = _views[i].Get()) view->Owner().SetActive(i < count);
}

void OperationsViewManager::UpdateView(Operation& prev) {
  const InstrumentData* target = prev.Target();
  for (const auto& ref : _views) {
    OperationView* view = ref.Get();
    // The active check skips surplus views that still hold an instrument from a longer stage. An
    // operation without a target marks nothing.
    if (view != nullptr && view->Owner().ActiveSelf() && target != nullptr && view->Data() == target) {
      view->Complete();
      return;
    }
  }
}

void OperationsViewManager::Describe(Engine::TypeBuilder<OperationsViewManager>& t) {
  t.Field("_prefab", &OperationsViewManager::_prefab).Field("_parent", &OperationsViewManager::_parent);
  t.Inject(&OperationsViewManager::Construct);
}
