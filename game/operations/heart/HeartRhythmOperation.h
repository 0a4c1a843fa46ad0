#pragma once
// The heart scan: the player sweeps the scanner over the patient to find the hidden spots and
// holds it over each until it is read. While it runs, the heart monitor window shows a flat trace
// while the scanner is over nothing and a beating one while it reads a spot. The scanner follows
// the finger until its ray finds a spot; then it stands still, ignoring the finger, until the
// spot is read and hidden. The operation completes in the frame in which the last spot is read.
// The idle hint (IdleHint) counts every frame with a held pointer as activity (not the press that
// started the operation: IdleHint::Hold) and points at the first spot not yet read; it does not
// fall due while the scanner reads a spot.
//
// The spots are the ScanTarget components under this operation's object (inactive ones too);
// their parent _parentTargets is hidden except while the operation runs. An operation with no
// spot has nothing to read: it logs an error at its start, its Progress stays 0 and it never
// completes. The monitor window's content must carry a HeartView.

#include "engine/core/Ref.h"
#include "game/operations/Operation.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/WindowData.h"

#include <memory>
#include <vector>

class HeartView;
class ScanTarget;
class Scanner;

class HeartRhythmOperation : public Operation {
 public:
  HeartRhythmOperation();
  void Construct(std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windowManager);

  [[nodiscard]] float Progress() const override;
  // Scanning, charging and shocking.
  [[nodiscard]] float KindParSeconds() const override { return 14; }
  void StartOperation() override;
  [[nodiscard]] bool AllTargetsScanned() const { return Progress() >= 1; }

  // Every spot, in the order they were found under the operation's object.
  [[nodiscard]] const std::vector<Engine::Ref<ScanTarget>>& Targets() const { return _targets; }
  // The spots not yet read (a read spot leaves at the next frame's check).
  [[nodiscard]] const std::vector<Engine::Ref<ScanTarget>>& RemainingTargets() const { return _hashTargets; }
  [[nodiscard]] bool CanMove() const { return _canMove; }
  [[nodiscard]] HeartView* View() const { return _view.Get(); }
  [[nodiscard]] Scanner* CurrentScanner() const { return _scanner.Get(); }
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }

  static void Describe(Engine::TypeBuilder<HeartRhythmOperation>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void CompleteOperation() override;
  void DoLogic() override;

  void HandleView(ScanTarget* target);
  void CheckTargets();

  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::WindowData> _heartView;
  float _timeToCompleteTarget = 1;
  Engine::Ref<Engine::SceneObject> _parentTargets;
  IdleHint _hint;
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> _windowManager;
  std::vector<Engine::Ref<ScanTarget>> _targets;
  std::vector<Engine::Ref<ScanTarget>> _hashTargets;
  Engine::Ref<HeartView> _view;
  Engine::Ref<Scanner> _scanner;
  bool _canMove = true;

 private:
  void Unsubscribe();
  bool _completed = false;
};
