#pragma once
// A loaded scene: a name, its index in the build list, and the root objects it owns.
//
// Scenes are created and ended by the Runtime (see SceneManager.h for loading). The persistent
// scene holds objects that survive scene loads (SceneManager::KeepAcrossLoads).

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Runtime;

class Scene {
 public:
  Scene(Runtime& runtime, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& Name() const { return _name; }
  // Index in the build list; -1 for scenes not in it (the persistent scene, test scenes).
  [[nodiscard]] int BuildIndex() const { return _buildIndex; }
  [[nodiscard]] bool IsLoaded() const { return _loaded; }
  [[nodiscard]] Runtime& GetRuntime() const { return *_runtime; }

  // Creates an active root object (lifecycle hooks of what it gets later run as it is built).
  SceneObject& CreateObject(std::string name = "Object");
  // Takes ownership of a detached object and attaches it as a root; it becomes active in the
  // hierarchy (if active-self) and its components run their creation and activation hooks.
  SceneObject& AddRoot(std::unique_ptr<SceneObject> object);

  [[nodiscard]] std::size_t RootCount() const { return _roots.size(); }
  // An index past the end is a programmer error (see SceneObject::GetChild).
  [[nodiscard]] SceneObject& GetRoot(std::size_t index) const;
  // A live object by a '/'-separated path from a root ("Canvas/Panel/Button"), or null.
  [[nodiscard]] SceneObject* Find(std::string_view path) const;

  // Extra per-scene data that modules attach (the DI module keeps the scene's container here).
  // Destroyed with the scene, after its objects.
  template <class T>
  T* Extension() const {
    for (const auto& e : _extensions)
      if (auto* t = dynamic_cast<T*>(e.get())) return t;
    return nullptr;
  }
  struct ExtensionBase {
    virtual ~ExtensionBase() = default;
  };
  void AddExtension(std::unique_ptr<ExtensionBase> extension) { _extensions.push_back(std::move(extension)); }

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class Lifecycle;

  // Attaches without running the lifecycle (the caller refreshes).
  SceneObject& AttachRoot(std::unique_ptr<SceneObject> object);

  Runtime* _runtime;
  std::string _name;
  int _buildIndex;
  bool _loaded = true;
  std::vector<std::unique_ptr<SceneObject>> _roots;
  std::vector<std::unique_ptr<ExtensionBase>> _extensions;
};

}  // namespace Engine
