#pragma once
// The project context: the runtime service that owns the process-wide (project) container and
// wires containers into the runtime. Get it with `runtime.Service<Di::ProjectContext>()` before
// the first scene is built; from then on:
//   - when a scene is built, a SceneContext among its objects gets the scene its own container,
//     a child of the project container (installed and started before any object is attached);
//   - every component is injected right before its OnCreate: from the container of the innermost
//     Instantiator call running, else from its scene's container, else from the project container
//     (the persistent scene and scenes without a context use the project container);
//   - a scene's container is disposed when the scene ends (before its objects are destroyed) and
//     released with the scene, after its objects; the project container is disposed and released
//     with the runtime, after every scene.
// The project container starts on the first scene build or the first injection, whichever comes
// first; installers added after that are installed and started at once.

#include "engine/core/Callback.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"

#include <memory>

namespace Engine {
class Runtime;
class Component;
class SceneObject;
}  // namespace Engine

namespace Engine::Di {

class ProjectContext {
 public:
  explicit ProjectContext(Runtime& runtime);
  ~ProjectContext();
  ProjectContext(const ProjectContext&) = delete;
  ProjectContext& operator=(const ProjectContext&) = delete;

  [[nodiscard]] Container& GetContainer() { return *_container; }

  // Runs the installer's bindings on the project container (and starts what it added when the
  // container has already started).
  void Install(Installer& installer);
  // Creates the project container's eager instances and initialises it (once; later calls start
  // only what was bound since).
  void Start();

  // The container of `scene` (its own, or null when it has none).
  [[nodiscard]] static Container* SceneContainerOf(const Scene& scene);
  // The container that injects `component` now (see above).
  [[nodiscard]] Container& ContainerFor(const Component& component);

 private:
  struct SceneContainer : Scene::ExtensionBase {
    std::unique_ptr<Container> Value;
  };

  void OnSceneBuilding(Scene& scene, std::vector<std::unique_ptr<SceneObject>>& roots);
  void OnBeforeCreate(Component& component);
  void OnSceneEnding(Scene& scene);

  Runtime* _runtime;
  std::unique_ptr<Container> _container;
  HandlerId _buildingHandler;
  HandlerId _createHandler;
  HandlerId _endingHandler;
};

}  // namespace Engine::Di
