/*
 * Asks the container for a view at creation or at each activation, as the flag says, and logs an
 * error when something it needs is absent.
 */
#include "game/ui/BaseWorldUITarget.h"

#include "engine/core/Log.h"
#include "game/ui/BaseWorldUIView.h"
#include "game/ui/WorldUIContainer.h"

namespace DarirUreDuvideder::WorldUI {

void BaseWorldUITarget::Construct(std::shared_ptr<WorldUIContainer> worldUIContainer) {
  // Must run before Init, which gives up without a container.
  _worldUIContainer = std::move(worldUIContainer);
}

void BaseWorldUITarget::SetViewTemplate(BaseWorldUIView* viewTemplate) {
  _viewTemplate = viewTemplate;
}

void BaseWorldUITarget::OnCreate() {
  // The two hooks test opposite values of the flag, so a target's creation and first activation
  // together call Init once.
  if (_initOnAwake) Init();
}

void BaseWorldUITarget::OnActivate() {
  if (!_initOnAwake) Init();
}

void BaseWorldUITarget::Init() {
  if (!_worldUIContainer) {
    Engine::Log::Error("BaseWorldUITarget '{}' has no WorldUIContainer; no label is made", Name());
    return;
  }
  const BaseWorldUIView* viewTemplate = _viewTemplate.Get();
  if (viewTemplate == nullptr) {
    Engine::Log::Error("BaseWorldUITarget '{}' has no view template; no label is made", Name());
    return;
  }
  _worldUIContainer->AddView(*this, *viewTemplate);
}

Engine::Vec3 BaseWorldUITarget::GetPosition() const {
  return GetTransform().Position();
}

}  // namespace DarirUreDuvideder::WorldUI
