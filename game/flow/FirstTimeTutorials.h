#pragma once
// A tutorial window for each operation kind the first time it starts in the campaign ("Hold on a
// shard to grab it" for the tweezers, and so on). The window opens when an operation of a listed
// kind starts and that kind's tutorial is not done yet, and closes as tutorial windows do
// (TutorialWindowGate: a new press after it could be read). Closing marks the kind done in the
// save, so it never shows again, across restarts too. An operation that completes with its
// window still open closes it, and that counts as done. The seconds a window was open do not
// count against that operation's par.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/Operation.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/TutorialWindowGate.h"
#include "game/ui/windows/WindowData.h"

#include <memory>
#include <string>
#include <vector>

// One kind's window, authored in the list of FirstTimeTutorials.
struct KindTutorial {
  std::string Kind;  // the operation's class name ("TweezersOperation")
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::WindowData> Window;

  static void Describe(Engine::TypeBuilder<KindTutorial>& t);
};

class FirstTimeTutorials : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier,
                 std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windows);

  // The kind whose window is open, or empty.
  [[nodiscard]] const std::string& OpenKind() const { return _openKind; }
  void SetTutorials(std::vector<KindTutorial> tutorials) { _tutorials = std::move(tutorials); }

  static void Describe(Engine::TypeBuilder<FirstTimeTutorials>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void HandleOperationStarted(Operation& operation);
  void HandleOperationCompleted(Operation& operation);
  void MarkDone();

  std::vector<KindTutorial> _tutorials;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> _windows;
  DarirUreDuvideder::UserInterfaceManager::TutorialWindowGate _gate;
  std::string _openKind;
  Engine::Ref<Operation> _reader;  // the operation the open window explains
};
