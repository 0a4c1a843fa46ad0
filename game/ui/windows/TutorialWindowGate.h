#pragma once
// Keeps a tutorial window up long enough to be read. Open() shows the window (without closing the
// one below it); Update(), called once a frame by its owner, closes it on the first press that
// begins after it opened and at least MIN_OPEN_SECONDS of game time after it opened. A finger
// that is still down from the press that opened it (on a target button, say) never closes it, and
// nor does a tap in its first moments. The game's trace gets the tutorial's begin and complete,
// named by the window's asset, with the seconds it was open.
//
// A plain member of the component that owns the tutorial; it holds the manager it is given.

#include "engine/core/Runtime.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/WindowData.h"

#include <memory>
#include <string>

namespace DarirUreDuvideder::UserInterfaceManager {

class TutorialWindowGate {
 public:
  static constexpr double MIN_OPEN_SECONDS = 0.8;

  // Opens `data` through `manager` (a missing manager or window is logged and nothing opens).
  // Opening again while open does nothing.
  void Open(Engine::Runtime& runtime, std::shared_ptr<IWindowsManager> manager, std::shared_ptr<WindowData> data);
  // True in the frame the window closes.
  bool Update(Engine::Runtime& runtime);
  // Closes at once, whatever the time (the owner completed before the player pressed).
  void Close(Engine::Runtime& runtime);

  [[nodiscard]] bool IsOpen() const { return _open; }
  // True once the window was closed by a press (or Close).
  [[nodiscard]] bool WasClosed() const { return _closed; }
  // Game seconds the window was open, from its opening to its closing (0 before it closed).
  [[nodiscard]] double SecondsOpen() const { return _closed ? _closedAt - _openedAt : 0; }

 private:
  std::shared_ptr<IWindowsManager> _manager;
  std::shared_ptr<WindowData> _data;
  std::string _name;
  double _openedAt = 0;
  double _closedAt = 0;
  bool _open = false;
  bool _closed = false;
};

}  // namespace DarirUreDuvideder::UserInterfaceManager
