#pragma once
// What the back action (Escape, a phone's back button) does in the game scene: with only the
// base window up (the play screen's own, with the settings gear) it opens the settings window, as
// the gear does; with any other window on top it closes it and shows the one underneath again, as
// the windows' close buttons do.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/WindowData.h"

#include <memory>

namespace DarirUreDuvideder::UserInterfaceManager {

class BackButtonWindows : public Engine::Component {
 public:
  void Construct(std::shared_ptr<IWindowsManager> manager) { _manager = std::move(manager); }
  // The back action, as the platform reports it.
  void Back();

  static void Describe(Engine::TypeBuilder<BackButtonWindows>& t);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::shared_ptr<WindowData> _baseWindow;
  std::shared_ptr<WindowData> _settingsWindow;
  std::shared_ptr<IWindowsManager> _manager;
  Engine::HandlerId _handler{};
  bool _listening = false;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
