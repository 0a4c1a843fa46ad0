#pragma once
// X-ray scanning: the player slides the tablet (XRayTablet) over the patient to read the hidden
// spots under this operation (IScanSpot components in its object and its active children). Each
// spot needs _timeToCompleteTarget seconds under the tablet, in any number of passes. A tutorial
// window opens at the start and closes on the first new press after it could be read
// (TutorialWindowGate); the tablet follows the finger meanwhile. The operation
// completes in the first logic frame in which every spot is read; never inside StartOperation, so
// the operations manager, which subscribes after the start, hears it. An operation with no spot
// is an authoring error: it is logged and completes on its first frame after the start.
//
// The films in its subtree (XRayFilm, the bones under the skin and what spots hide) are seen
// through the tablet's screen while the tablet is out, and through nothing otherwise. An operation
// without a film is playable but shows a dark screen: a warning says so at its start.
//
// The idle hint (IdleHint) slides: the hand goes from the tablet to the first spot not yet read,
// rests there and starts over. A held pointer is the activity (not the press that started the
// operation); the completion hides it.

#include "game/operations/Operation.h"
#include "game/operations/xray/IScanSpot.h"
#include "game/operations/xray/XRayFilm.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/TutorialWindowGate.h"
#include "game/ui/windows/WindowData.h"

#include <memory>
#include <vector>

class XRayOperation : public Operation {
 public:
  using WindowData = DarirUreDuvideder::UserInterfaceManager::WindowData;
  using IWindowsManager = DarirUreDuvideder::UserInterfaceManager::IWindowsManager;

  XRayOperation();
  void Construct(std::shared_ptr<IWindowsManager> windowsController);

  // Mean of the spots' Progress; 1 with no spot (nothing to read).
  [[nodiscard]] float Progress() const override;
  // Searching the whole body with the tablet.
  [[nodiscard]] float KindParSeconds() const override { return 20; }
  void StartOperation() override;
  // True when every spot is read (also for no spot).
  [[nodiscard]] bool AllTargetsScanned() const;
  [[nodiscard]] int TargetCount() const { return static_cast<int>(_targets.size()); }
  // The spot at `index`, or null when out of range or destroyed.
  [[nodiscard]] IScanSpot* TargetAt(int index) const;
  // True once the tutorial window was closed.
  [[nodiscard]] bool TutorialShown() const { return _tutorial.WasClosed(); }
  [[nodiscard]] int FilmCount() const { return static_cast<int>(_films.size()); }
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }

  static void Describe(Engine::TypeBuilder<XRayOperation>& t);

 protected:
  void CompleteOperation() override;
  void DoLogic() override;

 private:
  // Every film looks through the tablet's screen, or through nothing without a tablet.
  void ShowFilms();
  // Where the hint slides the tablet from: the tablet, or the spawn point before there is one.
  [[nodiscard]] Engine::Vec3 TabletPosition() const;
  // The first spot not yet read; the tablet's own place when every spot is read.
  [[nodiscard]] Engine::Vec3 NextSpotPosition() const;

  float _timeToCompleteTarget = 3;
  std::shared_ptr<WindowData> _tutorialWindow;
  std::shared_ptr<IWindowsManager> _windowsController;
  std::vector<Engine::Ref<Engine::Component>> _targets;  // IScanSpot components of this subtree
  std::vector<Engine::Ref<XRayFilm>> _films;             // also the inactive ones (what spots hide)
  IdleHint _hint;
  DarirUreDuvideder::UserInterfaceManager::TutorialWindowGate _tutorial;
  bool _starting = false;
};
