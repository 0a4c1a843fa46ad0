#pragma once
// Base of the components that draw in the world (sprite, mesh, line, trail renderers and particle
// effects). A renderer is drawn while it is active and enabled; it owns its own Material instance.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace Engine {

class RenderSystem;
class WorldBuilder;

class Renderer : public Component {
 public:
  [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // This renderer's own material: changes affect only this renderer.
  [[nodiscard]] Engine::Material& GetMaterial() { return _material; }
  [[nodiscard]] const Engine::Material& GetMaterial() const { return _material; }
  // Copies `material` into this renderer's instance (null resets to a plain white Unlit material).
  void SetMaterial(const std::shared_ptr<Engine::Material>& material);

  // Appends this frame's triangles; called by RenderSystem only while active and enabled.
  virtual void BuildGeometry(WorldBuilder& builder) = 0;

  template <class T>
  static void Describe(T& t) {
    t.Field("_sortingOrder", &Renderer::_sortingOrder).Field("_sharedMaterial", &Renderer::_sharedMaterial);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

  int _sortingOrder = 0;
  // The authored material; copied into the instance on creation.
  std::shared_ptr<Engine::Material> _sharedMaterial;
  Engine::Material _material;

 private:
  RenderSystem* _system = nullptr;  // the one it registered with while active
};

}  // namespace Engine
