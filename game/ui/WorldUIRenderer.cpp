/*
 * Registers itself with the container on activation, then in each late update prunes the list
 * before placing what remains, so no label is placed for a view just found deleted.
 */
#include "game/ui/WorldUIRenderer.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseWorldUITarget.h"
#include "game/ui/BaseWorldUIView.h"
#include "game/ui/WorldUIContainer.h"

namespace DarirUreDuvideder::WorldUI {

void WorldUIRenderer::Construct(std::shared_ptr<WorldUIContainer> container) {
  _container = std::move(container);
}

void WorldUIRenderer::OnActivate() {
  _cam = Engine::Camera::Main();
  _missingCameraReported = false;
  if (_container) {
    _container->SetRenderer(this);
  } else {
    Engine::Log::Error("WorldUIRenderer '{}' has no WorldUIContainer; it places no labels", Name());
  }
}

void WorldUIRenderer::OnLateUpdate() {
  if (!_container) return;
  _container->CheckDeleted();
  UpdatePositions();
}

void WorldUIRenderer::UpdatePositions() {
  if (!_cam) _cam = Engine::Camera::Main();
  const Engine::Camera* cam = _cam.Get();
  // The flag limits the message to one per activation. The loop below still runs without a camera:
  // views are parented and shown or hidden, only their placing is skipped.
  if (cam == nullptr && !_missingCameraReported) {
    Engine::Log::Error("WorldUIRenderer '{}': there is no main camera; labels are not placed", Name());
    _missingCameraReported = true;
  }
  // By index, over handles: showing a view runs its activation hooks, which may add views.
  const auto& views = _container->ViewList();
  // The size is read anew on each pass, so a view appended by an activation hook is handled in
  // this same frame.
  for (std::size_t i = 0; i < views.size(); ++i) {
    BaseWorldUIView* view = views[i].Get();
    if (view == nullptr) continue;
    Engine::SceneObject& object = view->Owner();
    // Done before SetActive, so a view first shown here already sits under the canvas.
    if (object.Parent() != &Owner()) object.SetParent(&Owner(), true);
    const bool enabled = view->IsEnabled();
    object.SetActive(enabled);
    if (!enabled || cam == nullptr) continue;
    const BaseWorldUITarget* target = view->Target();
    auto* rect = view->GetComponent<Engine::Ui::RectTransform>();
    if (target == nullptr || rect == nullptr) continue;
    const Engine::Vec3 screen = cam->WorldToScreenPoint(target->GetPosition());
    rect->SetScreenPosition({screen.x, screen.y});
  }
}

}  // namespace DarirUreDuvideder::WorldUI
