/*
 * Lets the player rub a defibrillator's paddles around a centre until enough distance is
 * collected, then delivers the shock and completes. StartOperation creates the instrument, opens
 * the heart monitor and subscribes to drags; OnDrag adds up _traveled. Once that suffices,
 * _shocking locks further input and the WaitEnd task plays the shock before calling
 * CompleteOperation. A missing instrument, monitor or plate does not stop this sequence.
 */
#include "game/operations/circular/CircularMovementOperation.h"

#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeBuilder.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/operations/heart/Defibrillator.h"
#include "game/operations/heart/HeartView.h"
#include "game/ui/windows/Window.h"

void CircularMovementOperation::Construct(
    std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windowManager) {
  _windowManager = std::move(windowManager);
}

Engine::Vec3 CircularMovementOperation::InitPosition() const {
  if (const Engine::Transform* t = _initPosition.Get()) return t->Position();
  return GetTransform().Position();
}

float CircularMovementOperation::Progress() const {
  // Not clamped: the drag that finishes the rubbing may overshoot, so 12 travelled of 10 needed
  // gives 1.2.
  if (_needDistance > 0) return _traveled / _needDistance;
  // Nothing to rub: done from the first drag on.
  return _shocking ? 1.0f : 0.0f;
}

void CircularMovementOperation::StartOperation() {
  TraceStart();  // this kind starts without the base start, which would subscribe the drag twice
  SubscribeDrag();
  if (_initPosition.IsEmpty())
    Engine::Log::Error("CircularMovementOperation '{}' has no start point; using its own position", Name());
  const Engine::Vec3 centre = InitPosition();
  // Cleared first, so that a restart which fails to create an instrument does not go on with the
  // previous one.
  _instrument = nullptr;
  _def = nullptr;
  InstrumentData* target = Target();
  if (target != nullptr && target->Item()) {
    Engine::SceneObject* created =
        Engine::Instantiate(*target->Item(), nullptr, {.Position = centre, .Rotation = Engine::Quat(1, 0, 0, 0)});
    if (created != nullptr) {
      _instrument = Engine::Ref<Instrument>(created->GetComponent<Instrument>());
      _def = Engine::Ref<Defibrillator>(created->GetComponent<Defibrillator>());
    }
    // Only reported: the operation stays playable, and WaitEnd later completes it without a shock.
    if (!_def) Engine::Log::Error("CircularMovementOperation '{}': its instrument is not a defibrillator", Name());
  } else {
    Engine::Log::Error(
        "CircularMovementOperation '{}' has no instrument to create: its chain does not end in an instrument", Name());
  }
  // Holds the paddles within _maxDistance of the same centre the instrument was created at.
  TargetPositionController = std::make_unique<OperationInstrument::ClampedTargetPosition>(_maxDistance, centre);
  if (Defibrillator* def = _def.Get()) def->onShock.Add(this, &CircularMovementOperation::HandleShock);
  if (Engine::SceneObject* plate = _plate.Get()) plate->SetActive(true);
  OpenMonitor();
  // Distance and lock are reset before the logic starts, so its first frame does not see values
  // from an earlier run.
  _traveled = 0;
  _shocking = false;
  SetEnabled(true);
  StartLogic();
}

void CircularMovementOperation::DoLogic() {
  // During the shock the paddles stay where it found them: a finger still down after the
  // completing drag no longer moves them (nor out of their sphere).
  if (!_shocking) UpdateInstrumentPosition();
  MoveInstrumentToTargetPosition();
  _hint.Update();
}

void CircularMovementOperation::OnDrag(InputType type, float delta) {
  (void)type;  // rubbing counts in every direction
  if (_shocking) return;
  // Pixels are converted to drag units, so _needDistance does not depend on the window's size. At
  // 0.5 units per pixel a delta of 20 adds 10; a negative delta adds nothing.
  _traveled += std::max(delta, 0.0f) * UIInput::DragUnitsPerWindowPixel(GetRuntime(), _surfaces);
  _hint.Touch();
  // With a _needDistance of 0 or less this test never holds back, and the first drag goes straight
  // on to the shock.
  if (_needDistance > 0 && Progress() < 1) return;
  // The lock and the unsubscription together make sure that WaitEnd is started once per run.
  _shocking = true;
  UnsubscribeDrag();
  const Instrument* instrument = CurrentInstrument();
  const Engine::Vec3 here = instrument != nullptr      ? instrument->GetTransform().Position()
                            : TargetPositionController ? TargetPositionController->Value()
                                                       : InitPosition();
  // DoLogic keeps moving the instrument to its target, so the target is pinned to where the
  // paddles are now. Without an instrument the last target serves, and without that the start
  // point.
  TargetPositionController = std::make_unique<OperationInstrument::TargetPosition>(here);
  _waitEnd = Engine::StartTask(*this, WaitEnd(), "Defibrillator shock");
}

// The plate's tween and the shock run side by side, but only the shock is awaited; completion does
// not wait for the plate.
Engine::FrameTask CircularMovementOperation::WaitEnd() {
  if (auto* tween = _plateTween.Get()) {
    // Drops every listener the tween had, so a repeated run does not pile up handlers.
    tween->onComplete.Reset();
    // The handler holds its own reference to the plate and checks it when called, as the plate or
    // this operation may be gone by then.
    Engine::Ref<Engine::SceneObject> plate = _plate;
    tween->onComplete.Add([plate] {
      if (Engine::SceneObject* p = plate.Get()) p->SetActive(false);
    });
    tween->Execute(false);
  } else if (Engine::SceneObject* plate = _plate.Get()) {
    plate->SetActive(false);  // no tween to play back: the plate just goes
  }
  if (Defibrillator* def = _def.Get()) {
    co_await def->Play();
  } else {
    Engine::Log::Error("CircularMovementOperation '{}' completes without a shock: no defibrillator", Name());
  }
  CompleteOperation();
}

// The window is opened first and then fetched as the current one, so the lookup relies on
// OpenWindow making it current at once. Each failure leaves _view empty, which the later steps
// check.
void CircularMovementOperation::OpenMonitor() {
  _view = nullptr;
  if (!_heartView) return;
  if (!_windowManager) {
    Engine::Log::Error("CircularMovementOperation '{}' has no window manager for the heart monitor", Name());
    return;
  }
  _windowManager->OpenWindow(_heartView, false);
  auto* window = _windowManager->CurrentWindow();
  _view = Engine::Ref<HeartView>(window != nullptr ? window->Owner().GetComponentInChildren<HeartView>(true) : nullptr);
  if (HeartView* view = _view.Get()) {
    view->ShowNow(false);
  } else {
    Engine::Log::Error("CircularMovementOperation '{}': the heart monitor window has no HeartView", Name());
  }
}

void CircularMovementOperation::HandleShock() {
  // Switches the view from the false state OpenMonitor gave it to true, at the moment the
  // defibrillator reports the shock.
  if (HeartView* view = _view.Get()) view->ShowNow(true);
}

void CircularMovementOperation::CompleteOperation() {
  if (Defibrillator* def = _def.Get()) def->onShock.Remove(this, &CircularMovementOperation::HandleShock);
  // The view is stopped while its window is still open. The window is closed even if no HeartView
  // was found in it.
  if (HeartView* view = _view.Get()) view->Stop();
  if (_heartView && _windowManager) _windowManager->CloseWindow(_heartView);
  _view = nullptr;
  UnsubscribeDrag();
  _hint.Hide();
  SetEnabled(false);
  // The base completion comes last, once the drag, the monitor and the hint of this operation are
  // released.
  Operation::CompleteOperation();
}

// Covers destruction in the middle of a run, when CompleteOperation has not removed the handlers;
// they would otherwise point at a destroyed object.
void CircularMovementOperation::OnDestroy() {
  if (Defibrillator* def = _def.Get()) def->onShock.Remove(this, &CircularMovementOperation::HandleShock);
  UnsubscribeDrag();
  Operation::OnDestroy();
}

void CircularMovementOperation::SubscribeDrag() {
  UnsubscribeDrag();  // a restarted operation keeps one subscription
  UIInput::onDrag.Of(GetRuntime()).Add(this, &CircularMovementOperation::HandleDragStep);
}

void CircularMovementOperation::UnsubscribeDrag() {
  UIInput::onDrag.Of(GetRuntime()).Remove(this, &CircularMovementOperation::HandleDragStep);
}

void CircularMovementOperation::Describe(Engine::TypeBuilder<CircularMovementOperation>& t) {
  t.Field("_initPosition", &CircularMovementOperation::_initPosition)
      .Field("_maxDistance", &CircularMovementOperation::_maxDistance)
      .Field("_needDistance", &CircularMovementOperation::_needDistance)
      .Field("_plate", &CircularMovementOperation::_plate)
      .Field("_plateTween", &CircularMovementOperation::_plateTween)
      .Field("_heartView", &CircularMovementOperation::_heartView)
      .Inject(&CircularMovementOperation::Construct);
  IdleHint::Describe(t, &CircularMovementOperation::_hint, false);
}

void RegisterCircularTypes(Engine::TypeRegistry& registry) {
  registry.Register<CircularMovementOperation>("CircularMovementOperation").Base<Operation>();
}
