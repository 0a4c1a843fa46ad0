#pragma once
// Opens the end-of-level window: _delay seconds after a level completes, the "Campaign complete"
// window when it was the level list's last patient (when the scene names one), otherwise the
// new-item window when the level unlocked something, otherwise the win window, replacing the top
// window. The delay runs on game time, so it waits while the game is paused.
//
// It subscribes on its first frame, after the flow manager (which subscribes on creation), so the
// saved level index has advanced when the delay starts.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/tasks/Tasks.h"
#include "game/flow/LevelShifter.h"
#include "game/flow/NewItemUnlock.h"
#include "game/level/LevelNotifier.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/WindowData.h"

#include <memory>

class EndLevelListener : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier, std::shared_ptr<NewItemUnlock> newItemUnlock,
                 std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windowsManager,
                 std::shared_ptr<LevelShifter> levels);

  void OpenWinScreen();
  // True between a level's completion and its window's opening.
  [[nodiscard]] bool IsWindowPending() const { return _opening.IsRunning(); }
  // True from a level's completion until its end window has opened and closed again: the game's
  // own next-level button waits for that (the end window's button brings the next patient).
  [[nodiscard]] bool IsEndingLevel() const;

  static void Describe(Engine::TypeBuilder<EndLevelListener>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  Engine::FrameTask OpenWindowWithDelay();
  // Whether the level just completed (the saved index has advanced past it) ended a round.
  [[nodiscard]] bool CompletedTheCampaign() const;

  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::WindowData> _winWindow;
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::WindowData> _newItemWindow;
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::WindowData> _campaignCompleteWindow;  // optional
  float _delay = 1;
  std::shared_ptr<LevelNotifier> _levelChangesNotifier;
  std::shared_ptr<NewItemUnlock> _newItemUnlock;
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> _windowsManager;
  std::shared_ptr<LevelShifter> _levels;
  bool _subscribed = false;
  Engine::TaskHandle _opening;
  Engine::Ref<DarirUreDuvideder::UserInterfaceManager::Window> _endWindow;  // the one opened last
};
