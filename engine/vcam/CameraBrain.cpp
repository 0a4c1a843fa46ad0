/*
 * Keeps a list of registered virtual cameras and, once per Cameras phase, picks one, computes a
 * pose and writes it out. Update drives it all: Choose finds the candidate, a change of candidate
 * may start a blend from the last computed pose, and WriteOutput passes the result to the set
 * output or the main camera. That last pose is the shared state: it is the start of the next blend
 * and what a newly set output receives.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Blends position and lens linearly and rotation by slerp; t = 0 gives a, t = 1 gives b. A field
// of view going from 60 to 40 is 55 at t = 0.25.
CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose p;
  p.Position = a.Position + (b.Position - a.Position) * t;
  p.Rotation = glm::normalize(glm::slerp(a.Rotation, b.Rotation, t));
  p.Lens.FieldOfView = Math::Lerp(a.Lens.FieldOfView, b.Lens.FieldOfView, t);
  p.Lens.OrthographicSize = Math::Lerp(a.Lens.OrthographicSize, b.Lens.OrthographicSize, t);
  p.Lens.NearClipPlane = Math::Lerp(a.Lens.NearClipPlane, b.Lens.NearClipPlane, t);
  p.Lens.FarClipPlane = Math::Lerp(a.Lens.FarClipPlane, b.Lens.FarClipPlane, t);
  return p;
}

}  // namespace

CameraBrain::CameraBrain(Runtime& runtime) : _runtime(&runtime) {
  _phase = runtime.AddPhaseHandler(FramePhase::Cameras, [this] {
    const Clock& clock = _runtime->GetClock();
    Update(IgnoreTimeScale ? clock.UnscaledDeltaTime : clock.DeltaTime);
  });
}

CameraBrain::~CameraBrain() {
  // The handler captures this, so it must be gone before the brain is.
  _runtime->RemovePhaseHandler(_phase);
  // Cameras still registered (only when the brain goes before them) must not call back.
  for (Entry& e : _cameras) e.Camera->_brain = nullptr;
}

void ApplyLens(Camera& camera, const CameraLens& lens) {
  camera.SetFieldOfView(lens.FieldOfView);
  // Size and clip planes are tested separately, so a bad value in one leaves the camera's present
  // setting there and still lets the other through.
  if (std::isfinite(lens.OrthographicSize) && lens.OrthographicSize > 0)
    camera.SetOrthographicSize(lens.OrthographicSize);
  if (std::isfinite(lens.NearClipPlane) && std::isfinite(lens.FarClipPlane) && lens.NearClipPlane > 0 &&
      lens.NearClipPlane < lens.FarClipPlane)
    camera.SetClipPlanes(lens.NearClipPlane, lens.FarClipPlane);
}

void CameraBrain::SetOutput(Transform* output, std::function<void(const CameraLens&)> applyLens) {
  _output = output != nullptr ? Ref<Transform>(output) : Ref<Transform>();
  // Kept apart from the Ref so that an output which has died differs from none set: the flag stays
  // true, and WriteOutput does not fall back to the main camera.
  _hasOutput = output != nullptr;
  _applyLens = output != nullptr ? std::move(applyLens) : std::function<void(const CameraLens&)>();
  // Before the first update _current holds only defaults, which would throw the output to the
  // origin.
  if (_hasPose) WriteOutput();
}

void CameraBrain::SetDefaultBlend(const CameraBlend& blend) {
  if (!std::isfinite(blend.Duration) || blend.Duration < 0 || static_cast<int>(blend.Curve) >= EASE_COUNT) {
    Log::Error("CameraBrain.SetDefaultBlend: invalid blend ({} s); kept {} s", blend.Duration, _defaultBlend.Duration);
    return;
  }
  _defaultBlend = blend;
}

void CameraBrain::Register(VirtualCamera& camera) {
  for (Entry& e : _cameras) {
    if (e.Camera == &camera) {
      // A camera registered again gets a fresh serial, not a second entry, so it counts as the
      // latest among equals.
      e.Serial = ++_nextSerial;
      return;
    }
  }
  _cameras.push_back({&camera, ++_nextSerial});
}

void CameraBrain::Unregister(VirtualCamera& camera) {
  std::erase_if(_cameras, [&](const Entry& e) { return e.Camera == &camera; });
  // The next update picks the successor; until then nothing may point at a camera that is going.
  if (_live == &camera) _live = nullptr;
}

VirtualCamera* CameraBrain::Choose() const {
  const Entry* best = nullptr;
  for (const Entry& e : _cameras) {
    // Priorities 10, 10 and 5 with serials 1, 3 and 4 choose serial 3: the tie goes to the later
    // one, and the newest loses on priority.
    if (best == nullptr || e.Camera->Priority() > best->Camera->Priority() ||
        (e.Camera->Priority() == best->Camera->Priority() && e.Serial > best->Serial)) {
      best = &e;
    }
  }
  return best != nullptr ? best->Camera : nullptr;
}

void CameraBrain::Update(double deltaTime) {
  VirtualCamera* best = Choose();
  if (best != _live) {
    _live = best;
    if (_live != nullptr) {
      if (_hasPose && _defaultBlend.Duration > 0) {
        _from = _current;
        _blending = true;
        _blendElapsed = 0;
        // Duration and curve are copied, so SetDefaultBlend during a blend affects only the next
        // one.
        _blendDuration = _defaultBlend.Duration;
        _blendCurve = _defaultBlend.Curve;
        _justSwitched = true;
      } else {
        _blending = false;
      }
    }
    OnLiveCameraChanged.Raise(_live);
  }
  // Tested after the raise because a listener may have unregistered the camera it was told about.
  if (_live == nullptr) return;

  const CameraPose target = _live->State();
  if (_blending) {
    // The frame of the switch shows the starting pose; the blend time counts from the next one.
    if (_justSwitched) {
      _justSwitched = false;
    } else if (std::isfinite(deltaTime) && deltaTime > 0) {
      _blendElapsed += static_cast<float>(deltaTime);
    }
    // A blend starts only with a positive duration, so this never divides by zero. Over 0.5 s with
    // 0.1 s frames, t is 0 on the switch frame and 0.2 on the next.
    const float t = _blendElapsed / _blendDuration;
    if (t >= 1) {
      _blending = false;
      _current = target;
    } else {
      // The target is read afresh each update, so the blend closes in on a camera that is itself
      // moving.
      _current = Mix(_from, target, Easing::Evaluate(_blendCurve, t));
    }
  } else {
    _current = target;
  }
  _hasPose = true;
  WriteOutput();
}

void CameraBrain::WriteOutput() {
  if (!_hasOutput) {
    // The default output: whichever camera the world is drawn from this frame.
    RenderSystem* render = _runtime->FindService<RenderSystem>();
    if (Camera* main = render != nullptr ? render->MainCamera() : nullptr) {
      main->GetTransform().SetPositionAndRotation(_current.Position, _current.Rotation);
      ApplyLens(*main, _current.Lens);
    }
    return;
  }
  if (Transform* out = _output.Get()) out->SetPositionAndRotation(_current.Position, _current.Rotation);
  if (_applyLens) _applyLens(_current.Lens);
}

}  // namespace Engine
