#pragma once
// The scene context: the component that gives its scene a container of its own. When a scene is
// built, the first SceneContext among its objects names the installers of the scene's container
// (a child of the project container); their bindings are made, the container starts, and then
// every component of the scene is injected from it before its OnCreate. The container ends with
// the scene (see ProjectContext.h).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Installer.h"

#include <memory>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Engine::Di {

class Container;

class SceneContext : public Component {
 public:
  static void Describe(TypeBuilder<SceneContext>& t);

  // Installers run in this order: plain (code) installers, asset installers, component installers,
  // each list in its own order. Empty entries are skipped.
  void AddInstaller(std::shared_ptr<Installer> installer) { _codeInstallers.push_back(std::move(installer)); }
  void AddInstaller(std::shared_ptr<AssetInstaller> installer) { _assetInstallers.push_back(std::move(installer)); }
  void AddInstaller(ComponentInstaller& installer) { _installers.emplace_back(&installer); }

  // Runs every installer on `container`; an installer that throws is logged and skipped.
  void InstallBindings(Container& container) const;

  // The container of this context's scene; null before the scene was built or outside one.
  [[nodiscard]] Container* GetContainer() const;

 private:
  std::vector<Ref<ComponentInstaller>> _installers;
  std::vector<std::shared_ptr<AssetInstaller>> _assetInstallers;
  std::vector<std::shared_ptr<Installer>> _codeInstallers;
};

}  // namespace Engine::Di
