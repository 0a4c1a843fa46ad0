/*
 * Creates a window manager on each InstallBindings call, hands it the container and the canvas
 * template, and binds that instance under its interface.
 */
#include "game/ui/windows/WindowsManagerInstaller.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "game/ui/windows/WindowsManager.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void WindowsManagerInstaller::InstallBindings(Engine::Di::Container& container) {
  if (!_canvas) Engine::Log::Error("WindowsManagerInstaller '{}': no canvas template is set", AssetName());
  auto manager = std::make_shared<WindowsManager>();
  // Set up before it is bound, so whoever resolves it gets a manager that has its container. An
  // unset template is just logged: windows are then made at the scene root.
  manager->Setup(container, _canvas);
  container.Bind<IWindowsManager>().FromInstance(std::static_pointer_cast<IWindowsManager>(manager));
}

void WindowsManagerInstaller::Describe(Engine::TypeBuilder<WindowsManagerInstaller>& t) {
  t.Field("_canvas", &WindowsManagerInstaller::_canvas);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
