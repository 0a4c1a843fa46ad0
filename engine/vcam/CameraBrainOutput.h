#pragma once
// Put on a camera object to make it the CameraBrain's output while this component is active:
// the brain writes the live virtual camera's pose into this object's transform and its lens into
// the Camera component on this object (when there is one). It also carries the brain's authored
// settings (blend and time base), applied on activation. Without any such component the brain
// drives the main camera (see CameraBrain.h), so a scene needs one only to drive a camera that is
// not the main one or to author the blend.

#include "engine/core/Component.h"
#include "engine/vcam/CameraBrain.h"

namespace Engine {

class CameraBrainOutput : public Component {
 public:
  [[nodiscard]] const CameraBlend& DefaultBlend() const { return _defaultBlend; }
  [[nodiscard]] bool IgnoreTimeScale() const { return _ignoreTimeScale; }

  static void Describe(auto& t) {
    t.Field("_defaultBlend", &CameraBrainOutput::_defaultBlend)
        .Field("_ignoreTimeScale", &CameraBrainOutput::_ignoreTimeScale);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  CameraBlend _defaultBlend;
  bool _ignoreTimeScale = false;
  CameraBrain* _brain = nullptr;  // while active
};

}  // namespace Engine
