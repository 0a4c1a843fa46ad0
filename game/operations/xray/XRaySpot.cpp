/*
 * Adds up the seconds a spot is scanned and switches its child pictures on and off.
 * IncreaseProgress feeds the sum, Progress turns it into a share of the time set by Init, and
 * SetUnderTablet works on the children apart from both.
 */
#include "game/operations/xray/XRaySpot.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <algorithm>

float XRaySpot::Progress() const {
  // Also keeps a zero duration out of the division below, where 1.5 of 3 seconds gives 0.5.
  if (_completeDuration <= 0) return _scanned ? 1.0f : 0.0f;
  return std::clamp(_currDuration / _completeDuration, 0.0f, 1.0f);
}

void XRaySpot::OnStart() {
  // A spot put under the tablet before its start keeps its pictures shown.
  if (!_underTablet) SetUnderTablet(false);
}

void XRaySpot::SetUnderTablet(bool under) {
  _underTablet = under;
  Engine::Transform& transform = GetTransform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    Engine::SceneObject& child = transform.GetChild(i).Owner();
    child.SetActive(under);
    if (auto* picture = child.GetComponent<Engine::Renderer>()) picture->SetSortingOrder(ON_TABLET_SORTING_ORDER);
  }
}

void XRaySpot::Init(float completeDuration) {
  _completeDuration = completeDuration;
}

void XRaySpot::IncreaseProgress(float step) {
  _scanned = true;
  // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
  _currDuration = std::clamp(_currDuration + step, 0.0f, std::max(_completeDuration, 0.0f));
}
