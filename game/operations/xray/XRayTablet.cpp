/*
 * Runs the tablet's reading once per physics step and keeps the spot, ring, check mark and sound
 * in line with it. Scan hides the indicators, lets ScanFor look for a spot and advance it, then
 * tells the old and new spots if they differ. _spot carries the result from one step to the next,
 * and OnLateUpdate only places a ring that the last step left shown.
 */
#include "game/operations/xray/XRayTablet.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {

void SetShown(Engine::SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

// The corners go round the edge in order. With no rotation, a centre at the origin and a 1.2 by
// 1.4 screen, their x and z are (-0.6, -0.7), (0.6, -0.7), (0.6, 0.7) and (-0.6, 0.7).
XRayWindow XRayTablet::ScreenWindow() const {
  const Engine::Transform& t = GetTransform();
  const Engine::Vec3 centre = t.Position();
  const Engine::Vec3 across = t.Rotation() * Engine::Vec3(_screenSize.x * 0.5f, 0, 0);
  const Engine::Vec3 along = t.Rotation() * Engine::Vec3(0, 0, _screenSize.y * 0.5f);
  return {{centre - across - along, centre + across - along, centre + across + along, centre - across + along}};
}

void XRayTablet::OnPhysicsStep() {
  Scan(Engine::Time::FixedDeltaTime());
}

void XRayTablet::Scan(float step) {
  // Hidden up front because ScanFor returns early when it finds no spot, and shows them again only
  // when it does.
  SetShown(_progressObject.Get(), false);
  SetShown(_checkMark.Get(), false);
  // Must be taken before ScanFor, which overwrites _spot.
  IScanSpot* previous = SpotUnderTablet();
  ScanFor(step);
  IScanSpot* now = SpotUnderTablet();
  // A spot that stays under the tablet is not told again at each step.
  if (previous == now) return;
  if (previous != nullptr) previous->SetUnderTablet(false);
  if (now != nullptr) now->SetUnderTablet(true);
}

void XRayTablet::OnDeactivate() {
  // Has to come before _spot is cleared, or the spot would never hear that the tablet left and its
  // pictures would stay shown.
  if (IScanSpot* spot = SpotUnderTablet()) spot->SetUnderTablet(false);
  _spot = nullptr;
  Instrument::OnDeactivate();
}

void XRayTablet::ScanFor(float step) {
  _spot = nullptr;
  const auto hit = Engine::Physics::BoxCast({.Center = GetTransform().Position(),
                                             .HalfExtents = _size * 0.5f,
                                             .Direction = {0, -1, 0},
                                             .Orientation = Engine::Quat(1, 0, 0, 0),
                                             .MaxDistance = 100,
                                             .LayerMask = _layerMask});
  if (!hit || hit->Collider == nullptr) return;
  IScanSpot* spot = hit->Collider->Owner().GetComponent<IScanSpot>();
  if (spot == nullptr) return;
  // Held as a component reference; SpotUnderTablet casts it back to the interface.
  _spot = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(spot));
  const float before = spot->Progress();
  spot->IncreaseProgress(step);
  const float after = spot->Progress();
  // Only the step that crosses 1 plays the sound. On a spot already read, before is 1 as well, so
  // neither branch runs and the tablet makes no sound.
  if (after >= 1 && before < 1) {
    PlaySound(_readSound);
  } else if (after < 1) {
    // A half-read spot gives 1.5.
    Voice(1 + std::max(after, 0.0f));
  }
  SetShown(_progressObject.Get(), true);
  if (Engine::Ui::Image* image = _progressImage.Get()) image->SetFillAmount(spot->Progress());
  if (spot->Progress() >= 1) SetShown(_checkMark.Get(), true);
}

void XRayTablet::OnLateUpdate() {
  Engine::SceneObject* ring = _progressObject.Get();
  const Engine::Camera* camera = Engine::Camera::Main();
  // A hidden ring is left where it is, as Scan decides whether it shows.
  if (ring == nullptr || camera == nullptr || !ring->ActiveSelf()) return;
  if (auto* rect = ring->GetComponent<Engine::Ui::RectTransform>()) {
    const Engine::Vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
    rect->SetScreenPosition({screen.x, screen.y});
  }
}
