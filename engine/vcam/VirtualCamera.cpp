/*
 * Ties a component's active time to its place in the brain's list: activation registers it,
 * deactivation takes it out. In between, the brain calls State on the live camera at each update,
 * so moving the object or changing the lens needs no notice.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Engine {

void VirtualCamera::SetLens(const CameraLens& lens) {
  // The lens is taken whole or not at all; one bad value keeps all four old ones. NaN fails the
  // finite tests.
  const bool ok = std::isfinite(lens.FieldOfView) && lens.FieldOfView > 0 && lens.FieldOfView < 180 &&
                  std::isfinite(lens.OrthographicSize) && lens.OrthographicSize > 0 &&
                  std::isfinite(lens.NearClipPlane) && std::isfinite(lens.FarClipPlane) && lens.NearClipPlane > 0 &&
                  lens.NearClipPlane < lens.FarClipPlane;
  if (!ok) {
    Log::Error("VirtualCamera.SetLens on {}: invalid lens (fov {}, size {}, clip {}..{}); kept the previous one",
               Owner().Name(), lens.FieldOfView, lens.OrthographicSize, lens.NearClipPlane, lens.FarClipPlane);
    return;
  }
  _lens = lens;
}

CameraPose VirtualCamera::State() const {
  const Transform& t = GetTransform();
  return {t.Position(), t.Rotation(), _lens};
}

bool VirtualCamera::IsLive() const {
  return _brain != nullptr && _brain->LiveCamera() == this;
}

void VirtualCamera::OnActivate() {
  _brain = &CameraBrain::Of(GetRuntime());
  _brain->Register(*this);
}

void VirtualCamera::OnDeactivate() {
  // The pointer is already null if the brain was destroyed first, since its destructor clears it.
  if (_brain != nullptr) _brain->Unregister(*this);
  _brain = nullptr;
}

}  // namespace Engine
