/*
 * Polls the level flow each frame, reduces it to one State and switches three lists of scene
 * objects to match. Moving and Ending match no list, so everything is hidden then. OnStart applies
 * the state without comparing, because a first reading of NotStarted equals the initial value and
 * OnUpdate would skip it.
 */
#include "game/flow/LevelStateView.h"

#include "engine/authoring/TypeRegistry.h"

namespace {

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
  for (const auto& ref : objects)
    if (Engine::SceneObject* object = ref.Get()) object->SetActive(active);
}

}  // namespace

void LevelStateView::OnStart() {
  _state = Read();
  Apply();
}

void LevelStateView::OnUpdate() {
  const State now = Read();
  if (now == _state) return;
  _state = now;
  Apply();
}

LevelStateView::State LevelStateView::Read() const {
  const FlowManager* flow = _flowManager.Get();
  if (flow == nullptr) return State::NotStarted;
  // Tested before the level itself, so a running flow reads as Moving whether or not a level
  // exists or is complete.
  if (flow->IsFlowRunning()) return State::Moving;
  if (flow->CurrentOperations() == nullptr) return State::NotStarted;
  if (!flow->IsLevelComplete()) return State::Playing;
  const EndLevelListener* ending = _endLevelListener.Get();
  return ending != nullptr && ending->IsEndingLevel() ? State::Ending : State::Complete;
}

void LevelStateView::Apply() {
  SetAll(_beforeStart, _state == State::NotStarted);
  SetAll(_whilePlaying, _state == State::Playing);
  SetAll(_whenComplete, _state == State::Complete);
}

void LevelStateView::Describe(Engine::TypeBuilder<LevelStateView>& t) {
  t.Field("_beforeStart", &LevelStateView::_beforeStart)
      .Field("_whilePlaying", &LevelStateView::_whilePlaying)
      .Field("_whenComplete", &LevelStateView::_whenComplete)
      .Field("_endLevelListener", &LevelStateView::_endLevelListener);
  t.Inject(&LevelStateView::Construct);
}
