/*
 * Runs one tutorial window from opening to closing and times it on the game clock. Open stores the
 * manager and the start time, Update polls for a press once the minimum time has passed, and Close
 * ends it for both Update and the owner.
 */
#include "game/ui/windows/TutorialWindowGate.h"

#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "game/ui/GameTrace.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void TutorialWindowGate::Open(Engine::Runtime& runtime, std::shared_ptr<IWindowsManager> manager,
                              std::shared_ptr<WindowData> data) {
  if (_open) return;
  if (!manager || !data) {
    if (data) Engine::Log::Info("Tutorial '{}': no windows manager; it is not shown", data->AssetName());
    return;
  }
  _manager = std::move(manager);
  _data = std::move(data);
  _name = _data->AssetName().empty() ? std::string("Tutorial") : _data->AssetName();
  _openedAt = runtime.GetClock().Time;
  _open = true;
  _closed = false;
  _manager->OpenWindow(_data, false);
  runtime.Service<GameTrace>().TutorialBegin(_name);
}

bool TutorialWindowGate::Update(Engine::Runtime& runtime) {
  // Opened at 10.0, a press at 10.5 is dropped, not saved for later; one at 10.9 closes the
  // window.
  if (!_open || runtime.GetClock().Time - _openedAt < MIN_OPEN_SECONDS) return false;
  // Pressed is set only in the frame a pointer went down, so a finger held since before the
  // window opened never counts.
  bool pressed = false;
  for (const Engine::PointerState& pointer : runtime.Service<Engine::PointerInput>().Pointers())
    pressed = pressed || pointer.Pressed;
  if (!pressed) return false;
  Close(runtime);
  return true;
}

void TutorialWindowGate::Close(Engine::Runtime& runtime) {
  if (!_open) return;
  // Cleared before the manager is called, so a nested Close stops at the guard and completion is
  // traced once.
  _open = false;
  _closed = true;
  _closedAt = runtime.GetClock().Time;
  _manager->CloseWindow(_data);
  runtime.Service<GameTrace>().TutorialComplete(_name, _closedAt - _openedAt);
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
