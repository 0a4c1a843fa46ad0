/*
 * Gives each renderer its own copy of the shared material, made on creation and on SetMaterial,
 * and keeps it listed in RenderSystem while active.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void Renderer::SetMaterial(const std::shared_ptr<Engine::Material>& material) {
  _sharedMaterial = material;
  _material = material ? *material : Engine::Material();
}

void Renderer::OnCreate() {
  if (_sharedMaterial) _material = *_sharedMaterial;
}

void Renderer::OnActivate() {
  _system = &GetRuntime().Service<RenderSystem>();
  _system->AddRenderer(*this);
}

void Renderer::OnDeactivate() {
  if (_system != nullptr) _system->RemoveRenderer(*this);
  // Cleared so that a repeated deactivation does not try to remove it again.
  _system = nullptr;
}

}  // namespace Engine
