#pragma once
// Scene management facade over the current runtime: the build list, the active scene, loads by
// name or index (applied at the end of the frame), asynchronous loads, the persistent area, and
// lookups of components across the loaded scenes.

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Engine::SceneManager {

[[nodiscard]] Scene& ActiveScene();
[[nodiscard]] const std::string& ActiveSceneName();
// Build index of the active scene, -1 when it is not in the build list.
[[nodiscard]] int ActiveSceneIndex();
[[nodiscard]] int SceneCountInBuildSettings();

// Single-mode loads: the active scene's objects (not the persistent ones) are destroyed and the
// new scene is built at the end of the frame.
void LoadScene(const std::string& name);
// An index outside the build list logs an error and loads nothing.
void LoadScene(int buildIndex);
// Same as LoadScene; poll Done on the handle each frame.
[[nodiscard]] std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
[[nodiscard]] std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
void ReloadActiveScene();

// Moves a root object (or the root of the given object) into the persistent scene.
void KeepAcrossLoads(SceneObject& object);

// Active objects' components of type T in the loaded scenes: active scene first, then the
// persistent one, each in hierarchy order.
// Neither builds a list of scenes: both are called every frame by game code. FindAll appends to
// `out` (clear it first for a fresh list; its capacity is reused).
template <class T>
T* FindFirst(bool includeInactive = false) {
  const Runtime& runtime = Runtime::Current();
  for (const Scene* s : {&runtime.ActiveScene(), &runtime.PersistentScene()})
    for (std::size_t i = 0; i < s->RootCount(); ++i)
      if (T* t = s->GetRoot(i).GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void FindAll(std::vector<T*>& out, bool includeInactive = false) {
  const Runtime& runtime = Runtime::Current();
  for (const Scene* s : {&runtime.ActiveScene(), &runtime.PersistentScene()})
    for (std::size_t i = 0; i < s->RootCount(); ++i) s->GetRoot(i).GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace Engine::SceneManager
