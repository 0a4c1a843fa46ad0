/*
 * Turns each physics step into one reading of the spot below the scanner. OnPhysicsStep hands the
 * fixed step to Scan, which casts the ray, raises TargetFound, adds the step to the spot and then
 * draws the ring. The scanning time is kept in the ScanTarget and not here, so a spot left half
 * read goes on from there when the scanner returns.
 */
#include "game/operations/heart/Scanner.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/operations/heart/ScanTarget.h"

void Scanner::OnPhysicsStep() {
  Scan(Engine::Time::FixedDeltaTime());
}

void Scanner::Scan(float step) {
  // Hidden first, so both early returns below leave the ring off; it comes back only once a spot
  // has gained its step.
  if (Engine::SceneObject* holder = _progressObject.Get()) holder->SetActive(false);
  auto hit = Engine::Physics::Raycast({.Origin = GetTransform().Position(),
                                       .Direction = Engine::Vec3(0, -1, 0),
                                       .MaxDistance = RAY_LENGTH,
                                       .LayerMask = _layerMask});
  ScanTarget* target = nullptr;
  if (hit && hit->Collider != nullptr) target = hit->Collider->Owner().GetComponent<ScanTarget>();
  if (target == nullptr) {
    TargetFound.Raise(nullptr);
    return;
  }
  // A handler may hide or destroy the spot: it is held by handle across the raise.
  Engine::Ref<ScanTarget> spot(target);
  // Raised before the step is added, so handlers see the spot's progress as it stood before this
  // reading.
  TargetFound.Raise(target);
  if (!spot) return;
  spot->IncreaseProgress(step);
  if (Engine::SceneObject* holder = _progressObject.Get()) holder->SetActive(true);
  if (Engine::Ui::RectTransform* anchor = _progressAnchor.Get()) {
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
      const Engine::Vec3 p = camera->WorldToScreenPoint(GetTransform().Position() + _progressOffset);
      anchor->SetScreenPosition({p.x, p.y});
    }
  }
  // Read after the increase, so the ring includes this step: 0.5 s on a spot that needs 2 s gives
  // a fill of 0.25.
  if (Engine::Ui::Image* image = _progressImage.Get()) image->SetFillAmount(spot->Progress());
}

void Scanner::Describe(Engine::TypeBuilder<Scanner>& t) {
  t.Field("_layerMask", &Scanner::_layerMask)
      .Field("_progressImage", &Scanner::_progressImage)
      .Field("_progressObject", &Scanner::_progressObject)
      .Field("_progressAnchor", &Scanner::_progressAnchor)
      .Field("_progressOffset", &Scanner::_progressOffset);
}
