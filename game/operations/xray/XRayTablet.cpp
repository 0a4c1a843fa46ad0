#include "game/operations/xray/XRayTablet.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

IScanSpot* SpotOn(Engine::SceneObject& object, Engine::Component*& component) {
  std::vector<Engine::Component*> components;
  object.GetComponents(components);
  for (Engine::Component* c : components)
    if (auto* spot = dynamic_cast<IScanSpot*>(c)) {
      component = c;
      return spot;
    }
  return nullptr;
}

void SetShown(Engine::SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

void XRayTablet::OnPhysicsStep() { Scan(Engine::Time::FixedDeltaTime()); }

void XRayTablet::Scan(float step) {
  SetShown(_progressObject.Get(), false);
  SetShown(_checkMark.Get(), false);
  _spot = nullptr;
  const auto hit = Engine::Physics::BoxCast({.Center = GetTransform().Position(),
                                             .HalfExtents = _size * 0.5f,
                                             .Direction = {0, -1, 0},
                                             .Orientation = Engine::Quat(1, 0, 0, 0),
                                             .MaxDistance = 100,
                                             .LayerMask = _layerMask});
  if (!hit || hit->Collider == nullptr) return;
  Engine::Component* component = nullptr;
  IScanSpot* spot = SpotOn(hit->Collider->Owner(), component);
  if (spot == nullptr) return;
  _spot = Engine::Ref<Engine::Component>(component);
  spot->IncreaseProgress(step);
  SetShown(_progressObject.Get(), true);
  if (Engine::Ui::Image* image = _progressImage.Get()) image->SetFillAmount(spot->Progress());
  if (spot->Progress() >= 1) SetShown(_checkMark.Get(), true);
}

void XRayTablet::OnLateUpdate() {
  Engine::SceneObject* ring = _progressObject.Get();
  const Engine::Camera* camera = Engine::Camera::Main();
  if (ring == nullptr || camera == nullptr || !ring->ActiveSelf()) return;
  if (auto* rect = ring->GetComponent<Engine::Ui::RectTransform>()) {
    const Engine::Vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
    rect->SetScreenPosition({screen.x, screen.y});
  }
}
