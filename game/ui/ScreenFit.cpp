/*
 * Recomputes camera lenses and canvas scaling from the current screen aspect on activation and on
 * every update. CameraAspectFit remembers, for each camera, the authored angle and the one it last
 * applied, so that repeated passes do not widen a lens twice. CanvasAspectMatch keeps no such
 * record, as its result depends only on the screen and the scaler's reference resolution.
 */
#include "game/ui/ScreenFit.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

float ScreenAspect() {
  const int width = Engine::Screen::Width();
  const int height = Engine::Screen::Height();
  // 0 stands for a screen without area; both Apply methods then leave lenses and scalers alone.
  return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
}

}  // namespace

float CameraAspectFit::FitFieldOfView(float fieldOfView, float aspect, float referenceAspect) {
  // Written as negated comparisons so that a NaN aspect also returns the angle unchanged.
  if (!(aspect > 0) || !(referenceAspect > 0) || aspect >= referenceAspect) return fieldOfView;
  // Half the view's width is proportional to tan(half angle) * aspect, so the tangent must grow as
  // the aspect shrinks. For 60 degrees, aspect 0.45 and reference 0.5625: 0.577 * 1.25 = 0.722,
  // which gives about 71.6 degrees.
  const float halfTan = std::tan(fieldOfView * 0.5f * Engine::Math::DEG_TO_RAD) * referenceAspect / aspect;
  // A lens must stay below 180 degrees; no phone comes near this.
  return std::min(2.0f * std::atan(halfTan) * Engine::Math::RAD_TO_DEG, 170.0f);
}

void CameraAspectFit::Apply() {
  // Forget cameras that are gone, then take up the ones that appeared.
  _fitted.erase(
      std::remove_if(_fitted.begin(), _fitted.end(), [](const Fitted& f) { return f.Camera.Get() == nullptr; }),
      _fitted.end());
  _cameras.ForEach(GetRuntime(), [this](Engine::VirtualCamera& camera) {
    const bool known =
        std::any_of(_fitted.begin(), _fitted.end(), [&camera](const Fitted& f) { return f.Camera.Get() == &camera; });
    if (!known) {
      const float fov = camera.Lens().FieldOfView;
      // Both values start at the current lens, so the check below does not mistake a new camera
      // for one changed by other code.
      _fitted.push_back({Engine::Ref<Engine::VirtualCamera>(camera), fov, fov});
    }
  });

  const float aspect = ScreenAspect();
  if (aspect <= 0) return;  // a minimised window: keep the lenses as they are
  for (Fitted& f : _fitted) {
    // Not null here: cameras that are gone were removed at the start of this call.
    Engine::VirtualCamera* camera = f.Camera.Get();
    Engine::CameraLens lens = camera->Lens();
    // A lens that differs from the last applied value was set elsewhere. If 71.6 was applied and
    // the lens now reads 40, 40 becomes the angle to widen from.
    if (lens.FieldOfView != f.Applied) f.Authored = lens.FieldOfView;
    const float fov = FitFieldOfView(f.Authored, aspect, _referenceAspect);
    f.Applied = fov;
    if (lens.FieldOfView == fov) continue;
    lens.FieldOfView = fov;
    camera->SetLens(lens);
  }
}

void CameraAspectFit::Describe(Engine::TypeBuilder<CameraAspectFit>& t) {
  t.Field("_referenceAspect", &CameraAspectFit::_referenceAspect);
}

void CanvasAspectMatch::Apply() {
  const float aspect = ScreenAspect();
  if (_everyCanvas) {
    if (aspect > 0) {
      _scalers.ForEach(GetRuntime(), [aspect](Engine::Ui::CanvasScaler& scaler) {
        // Scalers in other modes are passed over. In this branch _scaler is not consulted, so
        // leaving it unset is no error.
        if (scaler.GetScaleMode() == Engine::Ui::ScaleMode::ScaleWithScreenSize) Adapt(scaler, aspect);
      });
    }
    return;
  }
  Engine::Ui::CanvasScaler* scaler = _scaler.Get();
  if (scaler == nullptr) {
    // Apply runs every frame, so the flag limits this to one line per component.
    if (!_reported) Engine::Log::Error("CanvasAspectMatch on '{}' has no canvas scaler to adapt", Owner().Name());
    _reported = true;
    return;
  }
  if (aspect > 0) Adapt(*scaler, aspect);
}

void CanvasAspectMatch::Adapt(Engine::Ui::CanvasScaler& scaler, float aspect) {
  const Engine::Vec2 reference = scaler.ReferenceResolution();
  // A reference without height has no aspect to compare with, so the scaler keeps its match.
  if (!(reference.y > 0)) return;
  // A 1080 x 1920 reference has aspect 0.5625: a screen of 0.45 gets match 0 (width), one of 0.75
  // gets 1 (height).
  const float match = MatchFor(aspect, reference.x / reference.y);
  if (scaler.MatchWidthOrHeight() != match) scaler.SetMatchWidthOrHeight(match);
}

void CanvasAspectMatch::Describe(Engine::TypeBuilder<CanvasAspectMatch>& t) {
  t.Field("_scaler", &CanvasAspectMatch::_scaler).Field("_everyCanvas", &CanvasAspectMatch::_everyCanvas);
}
