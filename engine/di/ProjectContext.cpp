/*
 * Hooks the runtime's scene-building, before-create and scene-ending callbacks so that a container
 * is ready before components need one. A scene being built either gets a child container, held by
 * the scene as an extension, or shares the project container, and its object trees are then
 * injected. The before-create callback handles the components that were not covered early, finding
 * a scene's own container through that same extension.
 */
#include "engine/di/ProjectContext.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Injection.h"
#include "engine/di/Instantiator.h"
#include "engine/di/SceneContext.h"

#include <exception>

namespace Engine::Di {

ProjectContext::ProjectContext(Runtime& runtime)
    : _runtime(&runtime), _container(std::make_unique<Container>(nullptr, "Project")) {
  _buildingHandler = runtime.OnSceneBuilding.Add(
      [this](Scene& scene, std::vector<std::unique_ptr<SceneObject>>& roots) { OnSceneBuilding(scene, roots); });
  _createHandler = runtime.OnBeforeCreate.Add([this](Component& component) { OnBeforeCreate(component); });
  _endingHandler = runtime.OnSceneEnding.Add([this](Scene& scene) { OnSceneEnding(scene); });
}

ProjectContext::~ProjectContext() {
  // The callbacks capture this, so they come off before the container they use is destroyed.
  _runtime->OnSceneBuilding.Remove(_buildingHandler);
  _runtime->OnBeforeCreate.Remove(_createHandler);
  _runtime->OnSceneEnding.Remove(_endingHandler);
  _container.reset();
}

void ProjectContext::Install(Installer& installer) {
  try {
    installer.InstallBindings(*_container);
  } catch (const std::exception& e) {
    Log::Error("ProjectContext: an installer failed: {}", e.what());
  }
  // Reached even when the installer threw, so what it bound before the exception is started too.
  if (_container->IsStarted()) _container->Start();
}

void ProjectContext::Start() {
  _container->Start();
}

Container* ProjectContext::SceneContainerOf(const Scene& scene) {
  auto* extension = scene.Extension<SceneContainer>();
  return extension != nullptr ? extension->Value.get() : nullptr;
}

Container& ProjectContext::ContainerFor(const Component& component) {
  if (Container* scoped = _container->InstantiationScope()) return *scoped;
  if (const Scene* scene = component.Owner().GetScene()) {
    if (Container* own = SceneContainerOf(*scene)) return *own;
  }
  return *_container;
}

void ProjectContext::OnSceneBuilding(Scene& scene, std::vector<std::unique_ptr<SceneObject>>& roots) {
  if (!_container->IsStarted()) Start();
  const SceneContext* context = nullptr;
  for (const auto& root : roots) {
    if (root && (context = root->GetComponentInChildren<SceneContext>(true)) != nullptr) break;
  }
  if (context == nullptr) {
    for (auto& root : roots)
      if (root) InjectTree(*root, *_container);
    return;
  }
  auto extension = std::make_unique<SceneContainer>();
  extension->Value = std::make_unique<Container>(_container.get(), "Scene " + scene.Name());
  Container& container = *extension->Value;
  // Attached before installing and starting, so SceneContainerOf already finds the container if an
  // installer or an Initialize() asks for it. The local reference survives the move because the
  // Container itself lives on the heap.
  scene.AddExtension(std::move(extension));
  context->InstallBindings(container);
  container.Start();
  for (auto& root : roots)
    if (root) InjectTree(*root, container);
}

void ProjectContext::OnBeforeCreate(Component& component) {
  // When this returns true, the normal injection below is skipped.
  if (TakeEarlyInjection(component, *_container)) return;
  if (!_container->IsStarted()) Start();
  InjectComponent(component, ContainerFor(component));
}

void ProjectContext::OnSceneEnding(Scene& scene) {
  // Disposes without releasing: the extension still owns the container afterwards.
  if (Container* container = SceneContainerOf(scene)) container->Dispose();
}

}  // namespace Engine::Di
