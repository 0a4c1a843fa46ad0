/*
 * Uses accumulated suction time as the single clock for both the blood plane's tween and
 * completion. The start hands the tube its duration and force field and builds the tween; each
 * logic pass then moves the tube, switches the flow with the finger, and advances the clock while
 * the tube is over the masked area.
 */
#include "game/operations/suction/SuctionOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

float SuctionOperation::Progress() const {
  if (_suctionDuration > 0) return _progress / _suctionDuration;
  return _progress > 0 ? 1.0f : 0.0f;
}

SuctionTube* SuctionOperation::_tube() const {
  // Null both when there is no instrument and when it is of another kind; StartOperation tells the
  // two apart for its error.
  return dynamic_cast<SuctionTube*>(CurrentInstrument());
}

void SuctionOperation::Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) {
  Operation::Init(spawnPoint, operationsManager);
  if (Engine::Transform* targets = _targetsParent.Get()) targets->Owner().SetActive(true);
}

void SuctionOperation::OnStart() {
  if (Engine::Transform* targets = _targetsParent.Get()) targets->Owner().SetActive(false);
}

void SuctionOperation::StartOperation() {
  // Marks the logic pass that the base start can run, which comes before the tube and tween are
  // set up below.
  _starting = true;
  Operation::StartOperation();
  _starting = false;
  SuctionTube* tube = _tube();
  if (tube != nullptr) {
    tube->SetParameters(_suctionDuration);
    tube->SetForce(_force.Get());
  } else if (CurrentInstrument() != nullptr) {
    Engine::Log::Error("SuctionOperation '{}': the instrument is not a SuctionTube; nothing can be sucked", Name());
  }
  if (DarirUreDuvideder::Tweens::MoveTween* tween = _tween.Get()) {
    // Equal durations let suction seconds serve directly as tween time: 1.5 s of a 2 s suction
    // puts the plane's tween at 1.5.
    tween->SetDuration(_suctionDuration);
    _planeTween = tween->ConstructTween(true);
  }
}

void SuctionOperation::DoLogic() {
  UpdateInstrumentPosition();
  MoveInstrumentToTargetPosition();
  const bool isActive = IsInput();
  _hint.Hold(isActive);
  _hint.Update();
  SetBloodflowActivity(isActive);
  const SuctionTube* tube = _tube();
  const bool overArea = tube != nullptr && tube->TryFindTarget(_mask);
  if (overArea && isActive) {
    _progress += Engine::Time::DeltaTime();
    _planeTween.Goto(_progress);
  }
  // Stands outside the suction branch, so a goal met during the start completes on a later pass
  // even if the finger has been lifted.
  if (Progress() >= 1 && !_starting) {
    if (Engine::ParticleEffect* blood = _blood.Get())
      blood->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
    CompleteOperation();
  }
}

void SuctionOperation::SetBloodflowActivity(bool isActive) {
  if (isActive == isFlowActive) return;
  isFlowActive = isActive;
  if (Engine::ParticleEffect* blood = _blood.Get()) {
    if (isActive) {
      blood->Play(true);
    } else {
      // Stops new particles only; those already in the air live out their time, unlike the
      // clearing stop on completion.
      blood->Stop(true, Engine::ParticleStopBehavior::StopEmitting);
    }
  }
  if (SuctionTube* tube = _tube()) tube->SetHissing(isActive);
}

float SuctionOperation::KindParSeconds() const {
  const float suction = _suctionDuration > 0 ? _suctionDuration : 0.0f;
  // A 2 s suction gives 10 s; a duration of 0 or less gives 6 s.
  return 2 * suction + 6;
}
