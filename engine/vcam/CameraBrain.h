#pragma once
// Virtual cameras: VirtualCamera components describe candidate views (their object's world pose,
// a priority and a lens); the CameraBrain (a runtime service) makes the output camera follow the
// live one — the highest priority among the active virtual cameras, ties going to the most
// recently activated — and blends to a new live camera over DefaultBlend (0.5 s, eased) when it
// changes. Games steer the view only by activating and deactivating virtual cameras' objects.
//
// Ownership: the brain writes the world pose of an output Transform it is given (held by Ref: it
// may die) and hands the lens to a sink function (the renderer's camera sets its field of view
// and orthographic size there); it owns neither. Virtual cameras register while active and enabled.
//
// Output by default: until SetOutput names one (and again after SetOutput(nullptr)), the brain
// drives the render module's main camera (Camera::Main() of its runtime): that camera's object
// takes the pose and the Camera the lens. A CameraBrainOutput component on a camera object makes
// that camera the output explicitly and carries the authored blend settings.
//
// Runs in FramePhase::Cameras (after tweens and animation, so they see this frame's poses). A
// blend starts from the output's pose at the moment of the switch (so a switch in mid-blend is
// smooth) towards the new camera's live pose; the first camera ever is a cut. With no active
// virtual camera the output keeps its last pose.

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class Transform;
class VirtualCamera;

struct CameraLens {
  float FieldOfView = 60;      // vertical, degrees
  float OrthographicSize = 5;  // half the view's height, world units
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000;

  static void Describe(auto& t) {
    t.Field("FieldOfView", &CameraLens::FieldOfView)
        .Field("OrthographicSize", &CameraLens::OrthographicSize)
        .Field("NearClipPlane", &CameraLens::NearClipPlane)
        .Field("FarClipPlane", &CameraLens::FarClipPlane);
  }
};

struct CameraPose {
  Vec3 Position{0};
  Quat Rotation{1, 0, 0, 0};
  CameraLens Lens;
};

struct CameraBlend {
  float Duration = 0.5f;  // seconds; 0 cuts
  Ease Curve = Ease::InOutSine;

  static void Describe(auto& t) { t.Field("Duration", &CameraBlend::Duration).Field("Curve", &CameraBlend::Curve); }
};

class Camera;
// Writes a lens into a render camera (field of view, orthographic size, clip planes).
void ApplyLens(Camera& camera, const CameraLens& lens);

class CameraBrain {
 public:
  explicit CameraBrain(Runtime& runtime);
  ~CameraBrain();
  CameraBrain(const CameraBrain&) = delete;
  CameraBrain& operator=(const CameraBrain&) = delete;

  [[nodiscard]] static CameraBrain& Of(Runtime& runtime) { return runtime.Service<CameraBrain>(); }

  // The transform that follows the live camera, and where its lens goes (the lens sink may be
  // empty). A null output returns to the default, the main camera.
  void SetOutput(Transform* output, std::function<void(const CameraLens&)> applyLens = {});
  // The output set by SetOutput, or null while the brain drives the main camera.
  [[nodiscard]] Transform* Output() const { return _output.Get(); }

  // Negative or non-finite durations and unknown curves are rejected (logged); the previous blend is kept.
  void SetDefaultBlend(const CameraBlend& blend);
  [[nodiscard]] const CameraBlend& DefaultBlend() const { return _defaultBlend; }
  // Blends on real time instead of scaled game time.
  bool IgnoreTimeScale = false;

  // The camera the output follows (or blends to); null when no virtual camera is active.
  [[nodiscard]] VirtualCamera* LiveCamera() const { return _live; }
  [[nodiscard]] bool IsBlending() const { return _blending; }
  // The pose computed at the last update (what the output shows).
  [[nodiscard]] const CameraPose& CurrentPose() const { return _current; }

  // Raised when the live camera changes, with the new one (null when none is left).
  Callback<VirtualCamera*> OnLiveCameraChanged;

  void Update(double deltaTime);

 private:
  friend class VirtualCamera;
  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  [[nodiscard]] VirtualCamera* Choose() const;
  void WriteOutput();

  Runtime* _runtime;
  PhaseHandlerId _phase;
  struct Entry {
    VirtualCamera* Camera;
    std::uint64_t Serial;  // activation order: ties go to the latest
  };
  std::vector<Entry> _cameras;
  std::uint64_t _nextSerial = 0;
  VirtualCamera* _live = nullptr;
  CameraBlend _defaultBlend;
  CameraPose _current;
  CameraPose _from;
  bool _hasPose = false;
  bool _blending = false;
  bool _justSwitched = false;
  float _blendElapsed = 0;
  float _blendDuration = 0;
  Ease _blendCurve = Ease::InOutSine;
  Ref<Transform> _output;
  bool _hasOutput = false;
  std::function<void(const CameraLens&)> _applyLens;
};

}  // namespace Engine
