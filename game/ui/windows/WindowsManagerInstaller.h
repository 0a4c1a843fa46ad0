#pragma once
// Binds the scene's window manager: one WindowsManager under IWindowsManager, set up with the
// installing container and the authored canvas template (made on the first window request).
// Listed among the asset installers of a scene context.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "engine/di/Installer.h"

namespace Engine::Ui {
class Canvas;
}

namespace DarirUreDuvideder::UserInterfaceManager {

class WindowsManagerInstaller : public Engine::Di::AssetInstaller {
 public:
  void InstallBindings(Engine::Di::Container& container) override;
  static void Describe(Engine::TypeBuilder<WindowsManagerInstaller>& t);

 private:
  Engine::Ref<Engine::Ui::Canvas> _canvas;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
