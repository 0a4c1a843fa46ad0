/*
 * Makes objects from templates or live originals and attaches them with their components wired
 * from one container. The Instantiate overloads all end in Attach, which clones, injects, poses
 * and only then attaches, in that order. The attaching runs inside a Scope, which makes this
 * container the current instantiation scope and puts the former one back afterwards.
 */
#include "engine/di/Instantiator.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Injection.h"

namespace Engine::Di {

// Setting the scope returns the one it replaces: if B opens inside A, B's Scope holds A and
// restores it on leaving. A null container makes both ends do nothing.
Instantiator::Scope::Scope(Container* container)
    : _container(container), _previous(container != nullptr ? container->SetInstantiationScope(container) : nullptr) {}
Instantiator::Scope::~Scope() {
  if (_container != nullptr) _container->SetInstantiationScope(_previous);
}

SceneObject* Instantiator::Instantiate(const Prefab& prefab, SceneObject* parent, const InstantiateOptions& options) {
  if (prefab.Root() == nullptr) {
    Log::Error("Instantiator: template '{}' has no objects", prefab.AssetPath());
    return nullptr;
  }
  return Attach(*prefab.Root(), parent, nullptr, options);
}

SceneObject* Instantiator::Instantiate(const Prefab& prefab, Scene& scene, const InstantiateOptions& options) {
  if (prefab.Root() == nullptr) {
    Log::Error("Instantiator: template '{}' has no objects", prefab.AssetPath());
    return nullptr;
  }
  return Attach(*prefab.Root(), nullptr, &scene, options);
}

SceneObject* Instantiator::Instantiate(const SceneObject& original, SceneObject* parent,
                                       const InstantiateOptions& options) {
  return Attach(original, parent, nullptr, options);
}

SceneObject* Instantiator::Attach(const SceneObject& original, SceneObject* parent, Scene* scene,
                                  const InstantiateOptions& options) {
  if (parent != nullptr && parent->IsDestroyed()) {
    Log::Error("Instantiator: the parent of '{}' is destroyed; nothing is made", original.Name());
    return nullptr;
  }
  // The active scene is looked up at each call, and only when neither parent nor scene was given.
  if (parent == nullptr && scene == nullptr) scene = &Runtime::Current().ActiveScene();
  // The clone starts detached so that its components can be injected before attaching creates
  // them.
  std::unique_ptr<SceneObject> clone = CloneDetached(original, _container->Registry());
  if (!clone) return nullptr;
  // The whole clone is wired before any of it is created, as a loaded scene is.
  InjectTree(*clone, *_container);
  ApplyInstantiatePose(*clone, parent, options);
  // Components under objects that are inactive now are injected at their first activation; the
  // scope keeps those created inside this call on this container.
  return Within([&]() -> SceneObject* {
    // Ownership moves to the parent or the scene; the caller gets a plain pointer that owns
    // nothing.
    if (parent != nullptr) return &parent->AddChild(std::move(clone));
    return &scene->AddRoot(std::move(clone));
  });
}

SceneObject& Instantiator::CreateObject(std::string name, SceneObject* parent) {
  if (parent != nullptr && !parent->IsDestroyed()) return parent->CreateChild(std::move(name));
  // Returning a reference rules out null, so a destroyed parent falls back to a root here, where
  // Attach would give up.
  if (parent != nullptr) Log::Error("Instantiator.CreateObject: the parent is destroyed; '{}' becomes a root", name);
  return Runtime::Current().ActiveScene().CreateObject(std::move(name));
}

bool Instantiator::InjectInto(Component& component) {
  return InjectComponent(component, *_container);
}

void Instantiator::ReportMissing(const SceneObject& clone, std::type_index type) const {
  Log::Error("Instantiator: the instance '{}' has no component '{}'", clone.Name(), _container->NameOf(type));
}

}  // namespace Engine::Di
