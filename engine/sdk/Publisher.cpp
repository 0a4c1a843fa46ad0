/*
 * Holds ready listeners back until a Poll in the Input phase, and passes level notifications to
 * the log, the backend and the stored list. Initialize sets the earliest frame for ready; Poll,
 * run by the runtime, sets _ready once and calls the waiting listeners. Level notifications wait
 * for neither Initialize nor ready.
 */
#include "engine/sdk/Publisher.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Engine::Sdk {
namespace {

const char* TypeName(LevelType type) {
  return type == LevelType::Regular ? "Regular" : "Bonus";
}

}  // namespace

Publisher::Publisher(Runtime& runtime) : _runtime(runtime) {
  _pollHandler = _runtime.AddPhaseHandler(
      FramePhase::Input, [this] { Poll(); }, -500);
}

Publisher::~Publisher() {
  // The handler captures this, so it must not outlive the object.
  _runtime.RemovePhaseHandler(_pollHandler);
}

void Publisher::AddReadyListener(std::function<void()> listener) {
  if (!listener) {
    Log::Error("Publisher::AddReadyListener: empty listener");
    return;
  }
  if (_ready) {
    listener();
    return;
  }
  _readyListeners.push_back(std::move(listener));
}

void Publisher::Initialize() {
  if (_initialized) {
    Log::Info("Publisher: already initialised");
    return;
  }
  _initialized = true;
  // Inside a frame, ready waits for the next one even if this frame's Input phase is still to
  // come: called in frame 10, _readyFrame is 11. Between frames the current count is enough.
  _readyFrame = _runtime.GetClock().FrameCount + (_runtime.InFrame() ? 1 : 0);
  // SetBackend only stores the pointer, so a backend set after this point does not get Initialize.
  if (_backend) _backend->Initialize();
  Log::Info("Publisher: initialising");
}

void Publisher::Poll() {
  if (!_initialized || _ready || _runtime.GetClock().FrameCount < _readyFrame) return;
  _ready = true;
  Log::Info("Publisher: ready");
  // Listeners may add listeners (those run at once, since ready is set) or load scenes.
  std::vector<std::function<void()>> listeners;
  // Swapping empties the member list before the first listener runs, so the loop walks a vector
  // that listeners cannot change.
  listeners.swap(_readyListeners);
  for (auto& listener : listeners) listener();
}

void Publisher::LevelStarted(LevelType type, int number, std::optional<double> value, std::string_view data) {
  Notify({.Type = LevelNotification::Kind::Started,
          .Level = type,
          .Number = number,
          .Value = value,
          .Data = std::string(data)});
}

void Publisher::LevelCompleted(LevelType type, int number, std::optional<double> value, std::string_view data) {
  Notify({.Type = LevelNotification::Kind::Completed,
          .Level = type,
          .Number = number,
          .Value = value,
          .Data = std::string(data)});
}

void Publisher::Notify(LevelNotification n) {
  const char* kind = n.Type == LevelNotification::Kind::Started ? "level started" : "level completed";
  if (n.Value && !std::isfinite(*n.Value)) {
    Log::Error("Publisher: {} {} with a non-finite value", kind, n.Number);
    return;
  }
  if (n.Value)
    Log::Info("Publisher: {} {} {} value {} '{}'", kind, TypeName(n.Level), n.Number, *n.Value, n.Data);
  else
    Log::Info("Publisher: {} {} {} '{}'", kind, TypeName(n.Level), n.Number, n.Data);
  if (_backend) {
    if (n.Type == LevelNotification::Kind::Started)
      _backend->LevelStarted(n);
    else
      _backend->LevelCompleted(n);
  }
  // Moved last, since the log and the backend read n first.
  _notifications.push_back(std::move(n));
}

}  // namespace Engine::Sdk
