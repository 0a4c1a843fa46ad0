/*
 * Combines the alpha, interactable and raycast settings of canvas groups. ApplyOwn folds one
 * object's active groups into a state; Resolve repeats that up the parents for a single element,
 * while Combine lets a traversal from the top reuse the parent's result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace Engine::Ui {

void CanvasGroup::SetAlpha(float alpha) {
  if (std::isnan(alpha)) {
    Log::Error("CanvasGroup.SetAlpha: rejected NaN on '{}'", Name());
    return;
  }
  _alpha = Math::Clamp01(alpha);
}

namespace {

// Applies the groups on `object`; returns true when one of them cuts off the parents.
bool ApplyOwn(GroupState& state, const SceneObject& object) {
  bool stop = false;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const auto* group = dynamic_cast<const CanvasGroup*>(&object.GetComponentAt(i));
    if (group == nullptr || group->IsDestroyed() || !group->IsActiveAndEnabled()) continue;
    state.Alpha *= group->Alpha();
    state.Interactable = state.Interactable && group->Interactable();
    state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts();
    // The loop goes on after a group that ignores its parents, so other groups on the same object
    // still count.
    stop = stop || group->IgnoreParentGroups();
  }
  return stop;
}

}  // namespace

GroupState CanvasGroup::Resolve(const SceneObject& object) {
  GroupState state;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (ApplyOwn(state, *o)) break;
  }
  return state;
}

GroupState CanvasGroup::Combine(const GroupState& parent, const SceneObject& object) {
  GroupState own;
  // With parent alpha 0.5 and own alpha 0.5 the result is 0.25, but 0.5 when a group here ignores
  // its parents.
  if (ApplyOwn(own, object)) return own;
  return {parent.Alpha * own.Alpha, parent.Interactable && own.Interactable,
          parent.BlocksRaycasts && own.BlocksRaycasts};
}

}  // namespace Engine::Ui
