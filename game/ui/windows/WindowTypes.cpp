// Authored types of the window manager: window assets, windows, their animations, the window
// buttons and openers, and the manager's installer.
#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Installer.h"
#include "game/ui/windows/AnimationWindow.h"
#include "game/ui/windows/BackButtonWindows.h"
#include "game/ui/windows/TweenAnimationWindow.h"
#include "game/ui/windows/Window.h"
#include "game/ui/windows/WindowButtons.h"
#include "game/ui/windows/WindowData.h"
#include "game/ui/windows/WindowOpeners.h"
#include "game/ui/windows/WindowsManagerInstaller.h"

namespace DarirUreDuvideder::UserInterfaceManager {
// The template is the only authored field: the window's name is the asset's own, which the manager
// reads through AssetName.
void WindowData::Describe(Engine::TypeBuilder<WindowData>& t) {
  t.Field("_windowPrefab", &WindowData::_windowPrefab);
}
}  // namespace DarirUreDuvideder::UserInterfaceManager

// Stands outside the namespace, so callers name it unqualified; the using directive stays within
// this function.
void RegisterWindowTypes(Engine::TypeRegistry& registry) {
  using namespace DarirUreDuvideder::UserInterfaceManager;
  registry.Register<Window>("Window");
  registry.Register<WindowData>("WindowData");
  registry.Register<AnimationWindow>("AnimationWindow");
  // The link to IWindowAnimation is not registered: Window::OnCreate finds an animation by
  // dynamic_cast, so the C++ inheritance is enough.
  registry.Register<TweenAnimationWindow>("TweenAnimationWindow");
  // The Base links follow the C++ inheritance, from AbstractButton through WindowButton to the
  // four buttons. The manager's injection is described on WindowButton alone, so a new button that
  // uses Manager() needs the same link.
  registry.Register<WindowButton>("WindowButton").Base<AbstractButton>();
  registry.Register<OpenWindowButton>("OpenWindowButton").Base<WindowButton>();
  registry.Register<CloseWindowButton>("CloseWindowButton").Base<WindowButton>();
  registry.Register<CloseCurrentWindowButton>("CloseCurrentWindowButton").Base<WindowButton>();
  registry.Register<OpenPreviousWindowButton>("OpenPreviousWindowButton").Base<WindowButton>();
  registry.Register<OpenWindowOnLevelStart>("OpenWindowOnLevelStart");
  registry.Register<OpenWindowOnLoad>("OpenWindowOnLoad");
  registry.Register<BackButtonWindows>("BackButtonWindows");
  registry.Register<WindowsManagerInstaller>("WindowsManagerInstaller").Base<Engine::Di::AssetInstaller>();
}
