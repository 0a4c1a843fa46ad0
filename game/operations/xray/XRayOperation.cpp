/*
 * Runs an operation in which hidden spots are read with a tablet. StartOperation gathers the spots
 * and films among its children, then DoLogic moves the instrument, passes its screen window to the
 * films, updates the hint and tutorial, and completes once every spot is read. Progress and the
 * hint's goal are worked out from the same `_targets` list.
 */
#include "game/operations/xray/XRayOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/operations/xray/XRayTablet.h"

XRayOperation::XRayOperation() {
  // The sweep is recomputed on each call, from the tablet at t = 0 to the next unread spot at t =
  // 1, so it follows both as they change.
  _hint.Sweep([this](float t) {
    const Engine::Vec3 from = TabletPosition();
    return from + (NextSpotPosition() - from) * t;
  });
}

Engine::Vec3 XRayOperation::TabletPosition() const {
  if (const Instrument* tablet = CurrentInstrument()) return tablet->GetTransform().Position();
  if (const Engine::Transform* spawn = _spawnPoint.Get()) return spawn->Position();
  return GetTransform().Position();
}

Engine::Vec3 XRayOperation::NextSpotPosition() const {
  for (int i = 0; i < TargetCount(); ++i) {
    const IScanSpot* spot = TargetAt(i);
    const Engine::Component* component = _targets[static_cast<std::size_t>(i)].Get();
    if (spot != nullptr && component != nullptr && spot->Progress() < 1) return component->GetTransform().Position();
  }
  // With nothing left to read the hint's start and goal coincide, and it stays in place.
  return TabletPosition();
}

void XRayOperation::Construct(std::shared_ptr<IWindowsManager> windowsController) {
  _windowsController = std::move(windowsController);
}

IScanSpot* XRayOperation::TargetAt(int index) const {
  if (index < 0 || index >= TargetCount()) return nullptr;
  // Targets are stored as components, so the interface is recovered by a cast; a target that is
  // gone gives null, which callers must check.
  return dynamic_cast<IScanSpot*>(_targets[static_cast<std::size_t>(index)].Get());
}

float XRayOperation::Progress() const {
  if (_targets.empty()) return 1;
  float sum = 0;
  for (int i = 0; i < TargetCount(); ++i)
    if (const IScanSpot* spot = TargetAt(i)) sum += spot->Progress();
  // The average over all targets: spots at 1, 0.5 and 0 give 0.5. The empty case has returned
  // above, before it could divide by zero.
  return sum / static_cast<float>(_targets.size());
}

bool XRayOperation::AllTargetsScanned() const {
  for (int i = 0; i < TargetCount(); ++i) {
    const IScanSpot* spot = TargetAt(i);
    if (spot != nullptr && spot->Progress() < 1) return false;
  }
  return true;
}

void XRayOperation::StartOperation() {
  _targets.clear();
  std::vector<Engine::Component*> components;
  // Spots on inactive children are left out, while the films below are collected from inactive
  // ones as well.
  GetComponentsInChildren(components, false);  // active children only
  for (Engine::Component* c : components)
    if (auto* spot = dynamic_cast<IScanSpot*>(c)) {
      spot->Init(_timeToCompleteTarget);
      _targets.emplace_back(c);
    }
  _films.clear();
  std::vector<XRayFilm*> films;
  GetComponentsInChildren(films, true);
  for (XRayFilm* film : films) _films.emplace_back(film);
  if (_films.empty())
    Engine::Log::Warning("XRayOperation '{}' has no film (XRayFilm): its tablet shows nothing under it", Name());
  if (_targets.empty()) Engine::Log::Error("XRayOperation '{}' has no spot to read; it completes at once", Name());
  if (_tutorialWindow) _tutorial.Open(GetRuntime(), _windowsController, _tutorialWindow);
  // The first logic pass runs inside the base start; it must not complete the operation before
  // the operations manager has subscribed (it does so after this call).
  _starting = true;
  // The lists must be filled by now, because the logic pass inside this call already reads them.
  Operation::StartOperation();
  _starting = false;
}

void XRayOperation::ShowFilms() {
  const auto* tablet = dynamic_cast<const XRayTablet*>(CurrentInstrument());
  // A tablet that exists but is inactive counts as put away, so the films stop drawing.
  const bool out = tablet != nullptr && tablet->Owner().ActiveInHierarchy();
  const XRayWindow window = out ? tablet->ScreenWindow() : XRayWindow{};
  for (const Engine::Ref<XRayFilm>& ref : _films)
    if (XRayFilm* film = ref.Get()) {
      if (out)
        film->Look(window);
      else
        film->StopLooking();
    }
}

void XRayOperation::CompleteOperation() {
  _hint.Hide();
  // A film keeps drawing for as long as it holds a window, so the last one is taken away here.
  for (const Engine::Ref<XRayFilm>& ref : _films)
    if (XRayFilm* film = ref.Get()) film->StopLooking();
  Operation::CompleteOperation();
}

void XRayOperation::DoLogic() {
  UpdateInstrumentPosition();
  MoveInstrumentToTargetPosition();
  // Comes after the movement, so the window matches where the tablet is in this frame.
  ShowFilms();
  _hint.Hold(IsInput());
  _hint.Update();
  _tutorial.Update(GetRuntime());
  if (!_starting && AllTargetsScanned()) {
    _tutorial.Close(GetRuntime());
    CompleteOperation();
  }
}
