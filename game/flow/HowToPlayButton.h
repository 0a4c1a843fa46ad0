#pragma once
// "How to play" in the settings: closes the settings window and shows the loop tutorial again
// (LoopTutorial::Replay), from the step the level is at. The tutorial is the one of the loaded
// game scene; without one the press only closes the window.

#include "engine/authoring/TypeBuilderFwd.h"
#include "game/ui/AbstractButton.h"
#include "game/ui/windows/IWindowsManager.h"

#include <memory>

class HowToPlayButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  void Construct(std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windows) {
    _windows = std::move(windows);
  }

  static void Describe(Engine::TypeBuilder<HowToPlayButton>& t);

 protected:
  void OnButtonClick() override;

 private:
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> _windows;
};
