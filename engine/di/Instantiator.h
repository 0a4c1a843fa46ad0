#pragma once
// The instantiator: makes scene objects, components and template instances whose components are
// injected from one particular container (the one that owns this instantiator), whatever scene
// they land in. Ask for it as `Instantiator&` in a constructor or a Construct method.
//
// Injection runs inside creation (right before each OnCreate), so it happens inside these calls for
// objects that are active. An object that is created inactive is injected at its first activation,
// from the container of the scene it is in by then.

#include "engine/authoring/Prefab.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <typeindex>
#include <utility>

namespace Engine {
class Component;
class Scene;
}  // namespace Engine

namespace Engine::Di {

class Container;

class Instantiator {
 public:
  explicit Instantiator(Container& container) : _container(&container) {}

  [[nodiscard]] Container& GetContainer() const { return *_container; }

  // A clone of `prefab` under `parent` (null: a root of the active scene); null, with the error
  // logged, when the template cannot be cloned.
  SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr, const InstantiateOptions& options = {});
  SceneObject* Instantiate(const Prefab& prefab, Scene& scene, const InstantiateOptions& options = {});
  // A clone of a live object under `parent` (null: a root of the active scene).
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                           const InstantiateOptions& options = {});

  // The T of a new clone of `prefab` (its root first, then its children, inactive ones included);
  // null with an error when the clone has none (the clone is destroyed again).
  template <class T>
  T* InstantiateComponent(const Prefab& prefab, SceneObject* parent = nullptr, const InstantiateOptions& options = {});

  // A new empty object under `parent` (null: a root of the active scene).
  SceneObject& CreateObject(std::string name = "Object", SceneObject* parent = nullptr);
  // Adds a component whose creation (if the object is active) is injected from this container.
  template <class T, class... Args>
  T& AddComponent(SceneObject& object, Args&&... args) {
    return Within([&]() -> T& { return object.template AddComponent<T>(std::forward<Args>(args)...); });
  }
  // Injects an existing component now; false (logged) on failure.
  bool InjectInto(Component& component);

  // Runs `fn` with this container as the source of every injection inside it (nests).
  template <class F>
  decltype(auto) Within(F&& fn) {
    Scope scope(_container);
    return std::forward<F>(fn)();
  }
  // The container of the innermost Within call running now is the InstantiationScope of the
  // containers' root (each run of the engine has its own).

 private:
  class Scope {
   public:
    explicit Scope(Container* container);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Container* _container;
    Container* _previous;
  };

  SceneObject* Attach(const SceneObject& original, SceneObject* parent, Scene* scene,
                      const InstantiateOptions& options);
  void ReportMissing(const SceneObject& clone, std::type_index type) const;

  Container* _container;
};

template <class T>
T* Instantiator::InstantiateComponent(const Prefab& prefab, SceneObject* parent, const InstantiateOptions& options) {
  SceneObject* clone = Instantiate(prefab, parent, options);
  if (clone == nullptr) return nullptr;
  if (T* found = clone->GetComponentInChildren<T>(true)) return found;
  ReportMissing(*clone, std::type_index(typeid(T)));
  SceneObject::Destroy(clone);
  return nullptr;
}

}  // namespace Engine::Di
