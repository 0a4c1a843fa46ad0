#include "engine/di/Instantiator.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/Injection.h"

namespace Engine::Di {

namespace {
Container* g_scope = nullptr;  // the engine runs injection on its main thread only
}

Instantiator::Scope::Scope(Container* container) : _previous(g_scope) { g_scope = container; }
Instantiator::Scope::~Scope() { g_scope = _previous; }

Container* Instantiator::CurrentScope() { return g_scope; }

SceneObject* Instantiator::Instantiate(const Prefab& prefab, SceneObject* parent, const InstantiateOptions& options) {
  return Within([&] { return Engine::Instantiate(prefab, parent, options); });
}

SceneObject* Instantiator::Instantiate(const Prefab& prefab, Scene& scene, const InstantiateOptions& options) {
  return Within([&] { return Engine::Instantiate(prefab, scene, options); });
}

SceneObject* Instantiator::Instantiate(const SceneObject& original, SceneObject* parent,
                                       const InstantiateOptions& options) {
  return Within([&] { return Engine::Instantiate(original, parent, options); });
}

SceneObject& Instantiator::CreateObject(std::string name, SceneObject* parent) {
  if (parent != nullptr && !parent->IsDestroyed()) return parent->CreateChild(std::move(name));
  if (parent != nullptr) Log::Error("Instantiator.CreateObject: the parent is destroyed; '{}' becomes a root", name);
  return Runtime::Current().ActiveScene().CreateObject(std::move(name));
}

bool Instantiator::InjectInto(Component& component) { return InjectComponent(component, *_container); }

void Instantiator::ReportMissing(const SceneObject& clone, std::type_index type) const {
  Log::Error("Instantiator: the instance '{}' has no component '{}'", clone.Name(), _container->NameOf(type));
}

}  // namespace Engine::Di
