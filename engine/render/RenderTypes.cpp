#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  if (registry.Find<Camera>() != nullptr) return;
  registry.Register<Material>("Material");
  registry.Register<Camera>("Camera");
  registry.Register<ParticleBurst>("ParticleBurst");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<LineRenderer>("LineRenderer");
  registry.Register<TrailRenderer>("TrailRenderer");
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<ParticleForceField>("ParticleForceField");
}

}  // namespace Engine
