#include "engine/vcam/CameraBrainOutput.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

void CameraBrainOutput::OnActivate() {
  _brain = &CameraBrain::Of(GetRuntime());
  _brain->SetDefaultBlend(_defaultBlend);
  _brain->IgnoreTimeScale = _ignoreTimeScale;
  Ref<Camera> camera(Owner().GetComponent<Camera>());
  _brain->SetOutput(&GetTransform(), [camera](const CameraLens& lens) {
    if (Camera* c = camera.Get()) ApplyLens(*c, lens);
  });
}

void CameraBrainOutput::OnDeactivate() {
  // Another output may have taken over since; only give back what is still ours.
  if (_brain != nullptr && _brain->Output() == &GetTransform()) _brain->SetOutput(nullptr);
  _brain = nullptr;
}

}  // namespace Engine
