#pragma once
// A candidate view for the CameraBrain (see CameraBrain.h): the object's world pose, a priority
// and a lens. Active and enabled virtual cameras compete; the highest priority is live.

#include "engine/core/Component.h"
#include "engine/vcam/CameraBrain.h"

namespace Engine {

class VirtualCamera : public Component {
 public:
  [[nodiscard]] int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  [[nodiscard]] const CameraLens& Lens() const { return _lens; }
  // Rejects (logged) a field of view outside (0, 180), a non-positive orthographic size, or clip
  // planes that are not 0 < near < far; the previous lens is kept.
  void SetLens(const CameraLens& lens);

  // This camera's world pose and lens now.
  [[nodiscard]] CameraPose State() const;
  // True while the brain follows (or blends to) this camera.
  [[nodiscard]] bool IsLive() const;

  static void Describe(auto& t) {
    t.Field("_priority", &VirtualCamera::_priority).Field("_lens", &VirtualCamera::_lens);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  int _priority = 10;
  CameraLens _lens;
  friend class CameraBrain;
  CameraBrain* _brain = nullptr;  // while registered
};

}  // namespace Engine
