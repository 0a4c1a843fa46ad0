#pragma once
// A group setting shared by an element and everything under it: Alpha multiplies the opacity of
// every graphic below, Interactable false disables every control below, BlocksRaycasts false lets
// pointer hits pass through every graphic below. Nested groups combine (alpha multiplied, flags
// and-ed) unless a group sets IgnoreParentGroups, which makes it the outermost one that counts.
// Only active and enabled groups count.

#include "engine/core/Component.h"

namespace Engine {
class SceneObject;
}

namespace Engine::Ui {

// The combined effect of the groups over one element.
struct GroupState {
  float Alpha = 1;
  bool Interactable = true;
  bool BlocksRaycasts = true;
};

class CanvasGroup : public Component {
 public:
  [[nodiscard]] float Alpha() const { return _alpha; }
  // Clamped to [0, 1]; NaN rejected.
  void SetAlpha(float alpha);
  [[nodiscard]] bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  [[nodiscard]] bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
  [[nodiscard]] bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

  // The state of the groups over `object` (its own included), walking up its parents.
  [[nodiscard]] static GroupState Resolve(const SceneObject& object);
  // `parent` combined with the groups on `object` itself (top-down traversals).
  [[nodiscard]] static GroupState Combine(const GroupState& parent, const SceneObject& object);

  static void Describe(auto& t) {
    t.Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
  }

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace Engine::Ui
