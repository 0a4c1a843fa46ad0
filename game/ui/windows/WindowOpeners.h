#pragma once
// Components that open a window by themselves: at every level start, or on their first frame
// (once the scene is loaded). Both open with closing, so the window replaces the top one.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/WindowData.h"

#include <memory>

class LevelNotifier;

namespace DarirUreDuvideder::UserInterfaceManager {

class OpenWindowOnLevelStart : public Engine::Component {
 public:
  // Subscribes OpenWindow to the notifier's level start (until this component is destroyed).
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier, std::shared_ptr<IWindowsManager> manager);
  void OpenWindow();

  static void Describe(Engine::TypeBuilder<OpenWindowOnLevelStart>& t);

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<WindowData> _window;
  std::shared_ptr<IWindowsManager> _manager;
  std::shared_ptr<LevelNotifier> _levelNotifier;
};

class OpenWindowOnLoad : public Engine::Component {
 public:
  void Construct(std::shared_ptr<IWindowsManager> manager) { _manager = std::move(manager); }

  static void Describe(Engine::TypeBuilder<OpenWindowOnLoad>& t);

 protected:
  void OnStart() override;

 private:
  std::shared_ptr<WindowData> _window;
  std::shared_ptr<IWindowsManager> _manager;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
