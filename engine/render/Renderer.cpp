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

void Renderer::OnActivate() { Runtime::Current().Service<RenderSystem>().AddRenderer(*this); }

void Renderer::OnDeactivate() {
  if (auto* system = Runtime::Current().FindService<RenderSystem>()) system->RemoveRenderer(*this);
}

}  // namespace Engine
