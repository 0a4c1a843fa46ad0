#pragma once
// Scene objects: the nodes of a scene's hierarchy. An object owns its children and its components
// (through unique_ptr); its Scene owns the roots. Everything else holds Ref<SceneObject>.
//
// An object is active in the hierarchy when it and all its ancestors are active-self and it hangs
// under a loaded scene. Objects outside any scene (templates, objects being built) are dormant:
// they receive no hooks until they are attached to a scene.
//
// Destroy (SceneObject::Destroy) marks the object, its descendants and all their components as
// destroyed at once (every Ref to them reads null from then on), runs their deactivation and
// destruction hooks, and frees the memory at the end of the frame. Until then a destroyed child
// still counts in ChildCount/GetChild (so index loops that destroy children see a stable list);
// lookups by name or component type skip destroyed objects.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class Scene;
class Runtime;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  // A detached object (in no scene): build it up, then attach it with Scene::AddRoot or SetParent.
  static std::unique_ptr<SceneObject> CreateDetached(std::string name = "Object");
  // Creates a child (active if this object is active in the hierarchy; lifecycle runs inside).
  SceneObject& CreateChild(std::string name = "Object");
  // Takes ownership of a detached object and attaches it as the last child (local pose kept).
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);

  // Marks `object` and everything under it destroyed; memory goes at the end of the frame.
  // Null or already destroyed objects are ignored.
  static void Destroy(SceneObject* object);
  static void Destroy(const Ref<SceneObject>& object) { Destroy(object.Get()); }

  [[nodiscard]] const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // Layer index in [0, 31] (Layers.h gives the names).
  [[nodiscard]] int Layer() const { return _layer; }
  void SetLayer(int layer);
  [[nodiscard]] const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }

  [[nodiscard]] Transform& GetTransform() { return _transform; }
  [[nodiscard]] const Transform& GetTransform() const { return _transform; }

  [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Activation and deactivation hooks run inside the call, pre-order over the affected subtree.
  void SetActive(bool active);

  [[nodiscard]] SceneObject* Parent() const { return _parent; }
  // Moves this object under `parent` (null: to the root of its scene). With worldPositionStays the
  // world pose is kept, otherwise the local pose is. Refused (logged) when `parent` is this object
  // or one of its descendants, or when either is destroyed.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  [[nodiscard]] std::size_t ChildCount() const { return _children.size(); }
  // An index past the end is a programmer error (asserted; a release build gets an inert,
  // destroyed stand-in object that refuses every edit).
  [[nodiscard]] SceneObject& GetChild(std::size_t index) const;
  // Index among its siblings (or among the scene's roots).
  [[nodiscard]] std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // Descendant by a '/'-separated path of names, e.g. "Arm/Hand"; null when absent.
  [[nodiscard]] SceneObject* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const SceneObject& ancestor) const;
  [[nodiscard]] SceneObject& Root();

  // The scene this object is in; null for detached objects.
  [[nodiscard]] Scene* GetScene() const { return _scene; }

  // Components. AddComponent adds required components first (see Component.h) and runs the
  // component's creation and activation inside the call when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  Component& AddComponent(std::unique_ptr<Component> component);
  // Destroys one component (hooks run now, memory goes at the end of the frame).
  static void DestroyComponent(Component* component);

  [[nodiscard]] std::size_t ComponentCount() const { return _components.size(); }
  // Same rule as GetChild for an index past the end.
  [[nodiscard]] Component& GetComponentAt(std::size_t index) const;

  // First live component that is a T (base classes and interfaces included), or null.
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // This object, then its ancestors.
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
  // This object, then its descendants depth-first.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  [[nodiscard]] Ref<SceneObject> AsRef() { return Ref<SceneObject>(this); }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Lifecycle;
  friend class Transform;

  void AssignScene(Scene* scene);
  // The destroyed stand-ins that guarded index lookups return (see GetChild).
  static SceneObject& Inert();
  static Component& InertComponent();
  std::vector<std::unique_ptr<SceneObject>>* OwningList();
  template <class T>
  void AddRequired();
  template <class Tuple, std::size_t... I>
  void AddRequiredOf(std::index_sequence<I...> /*unused*/) {
    (AddRequired<std::tuple_element_t<I, Tuple>>(), ...);
  }
  template <class T>
  static T* FindIn(const SceneObject& o);
  template <class T>
  static T* FindInChildren(const SceneObject& o, bool includeInactive);
  template <class T>
  static void CollectInChildren(const SceneObject& o, std::vector<T*>& out, bool includeInactive);

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  SceneObject* _parent = nullptr;
  Scene* _scene = nullptr;
  Transform _transform{*this};
  std::vector<std::unique_ptr<SceneObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace Engine

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <typeinfo>

namespace Engine {

namespace Detail {
template <class T>
struct RequiresOf {
  using Type = std::tuple<>;
};
template <class T>
requires requires {
  typename T::Requires;
}
struct RequiresOf<T> {
  using Type = typename T::Requires;
};
}  // namespace Detail

template <class T>
void SceneObject::AddRequired() {
  if (GetComponent<T>() != nullptr) return;
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    // An abstract requirement cannot be added for the caller; the object must carry one already.
    Log::Error("SceneObject '{}': a required {} is missing", _name, typeid(T).name());
  } else {
    AddComponent<T>();
  }
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  using Req = typename Detail::RequiresOf<T>::Type;
  // A member rather than a lambda: clang 14 takes a `this` used only inside a pack expansion for
  // an unused capture.
  if constexpr (std::tuple_size_v<Req> != 0) AddRequiredOf<Req>(std::make_index_sequence<std::tuple_size_v<Req>>{});
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  AddComponent(std::unique_ptr<Component>(std::move(owned)));
  return ref;
}

template <class T>
T* SceneObject::FindIn(const SceneObject& o) {
  for (const auto& c : o._components) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
  return FindIn<T>(*this);
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : _components) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
    if (o->IsDestroyed() || (!includeInactive && !o->_activeInHierarchy)) continue;
    if (T* t = FindIn<T>(*o)) return t;
  }
  return nullptr;
}

namespace Detail {
// Scratch stack of the depth-first searches below: walked from a list, not by recursion, so a
// deep chain cannot exhaust the stack; reused, so a search allocates nothing once warm.
inline std::vector<const SceneObject*>& SearchStack() {
  thread_local std::vector<const SceneObject*> stack;
  return stack;
}
}  // namespace Detail

template <class T>
T* SceneObject::FindInChildren(const SceneObject& o, bool includeInactive) {
  std::vector<const SceneObject*>& stack = Detail::SearchStack();
  const std::size_t base = stack.size();
  stack.push_back(&o);
  T* found = nullptr;
  while (stack.size() > base) {
    const SceneObject* at = stack.back();
    stack.pop_back();
    if (at->IsDestroyed() || (!includeInactive && !at->_activeInHierarchy)) continue;
    if ((found = FindIn<T>(*at)) != nullptr) break;
    for (auto it = at->_children.rbegin(); it != at->_children.rend(); ++it) stack.push_back(it->get());
  }
  stack.resize(base);
  return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  return FindInChildren<T>(*this, includeInactive);
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject& o, std::vector<T*>& out, bool includeInactive) {
  std::vector<const SceneObject*>& stack = Detail::SearchStack();
  const std::size_t base = stack.size();
  stack.push_back(&o);
  while (stack.size() > base) {
    const SceneObject* at = stack.back();
    stack.pop_back();
    if (at->IsDestroyed() || (!includeInactive && !at->_activeInHierarchy)) continue;
    at->GetComponents<T>(out);
    for (auto it = at->_children.rbegin(); it != at->_children.rend(); ++it) stack.push_back(it->get());
  }
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  CollectInChildren<T>(*this, out, includeInactive);
}

}  // namespace Engine
