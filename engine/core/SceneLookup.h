#pragma once
// A per-frame lookup of one component type across a runtime's loaded scenes that does not walk
// the scenes every frame.
//
// Each read gives what SceneManager::FindAll / FindFirst give at that moment: live components,
// active scene first, then the persistent one, each in hierarchy order; without includeInactive,
// only those of objects active in the hierarchy. The walk (inactive objects included) runs only
// when the runtime's HierarchyVersion differs from the one of the last walk; what it found is
// kept as weak handles, so a component destroyed since reads null and is skipped, and activation
// is read from the objects at each read.
//
// Reads allocate nothing once the list has grown to the scene's size. Keep one lookup per place
// that searches every frame (a member of the system or component that searches).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <vector>

namespace Engine {

template <class T>
class SceneLookup {
 public:
  explicit SceneLookup(bool includeInactive = false) : _includeInactive(includeInactive) {}

  // The first component found, or null (SceneManager::FindFirst).
  [[nodiscard]] T* First(Runtime& runtime) {
    return FindIf(runtime, [](const T&) { return true; });
  }

  // The first component found for which `pred(T&)` is true, or null.
  template <class Pred>
  [[nodiscard]] T* FindIf(Runtime& runtime, Pred&& pred) {
    Refresh(runtime);
    for (const Ref<T>& ref : _found) {
      T* t = Visible(ref);
      if (t != nullptr && pred(*t)) return t;
    }
    return nullptr;
  }

  // Calls `fn(T&)` for every component found, in order (SceneManager::FindAll).
  template <class Fn>
  void ForEach(Runtime& runtime, Fn&& fn) {
    Refresh(runtime);
    for (const Ref<T>& ref : _found)
      if (T* t = Visible(ref)) fn(*t);
  }

  // Scene walks made so far.
  [[nodiscard]] std::uint64_t Walks() const { return _walks; }

 private:
  [[nodiscard]] T* Visible(const Ref<T>& ref) const {
    T* t = ref.Get();
    return t != nullptr && (_includeInactive || t->Owner().ActiveInHierarchy()) ? t : nullptr;
  }

  void Refresh(Runtime& runtime) {
    const std::uint64_t version = runtime.HierarchyVersion();
    if (_walks > 0 && version == _version) return;
    _scratch.clear();
    for (const Scene* scene : {&runtime.ActiveScene(), &runtime.PersistentScene()})
      for (std::size_t i = 0; i < scene->RootCount(); ++i) scene->GetRoot(i).GetComponentsInChildren<T>(_scratch, true);
    _found.clear();
    for (T* t : _scratch) _found.emplace_back(t);
    _scratch.clear();
    _version = version;
    ++_walks;
  }

  std::vector<Ref<T>> _found;
  std::vector<T*> _scratch;
  std::uint64_t _version = 0;
  std::uint64_t _walks = 0;
  bool _includeInactive;
};

}  // namespace Engine
