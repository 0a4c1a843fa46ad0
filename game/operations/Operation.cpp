/*
 * Runs one step from start to completion. Init stores the references and clears the score,
 * StartOperation creates the instrument and a task that calls DoLogic once a frame, and
 * CompleteOperation takes these down and raises onComplete. In between, pointer events reach the
 * kind's overrides, and the movement helpers, when a kind calls them, set a target point and glide
 * the instrument towards it. Init has to come first: it creates Speed, without which
 * MoveInstrumentToTargetPosition does nothing. The score is worked out on demand from the clock
 * readings taken at start and completion.
 */
#include "game/operations/Operation.h"

#include "engine/authoring/TypeRegistry.h"
#include "game/operations/OperationsManager.h"
#include "game/ui/GameTrace.h"

#include "engine/authoring/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Physics.h"

#include <cmath>

InstrumentData* Operation::Target() const {
  const ItemsContainer* container = _container.Get();
  if (container == nullptr || container->Items().empty()) return nullptr;
  // The cast gives null when the chain ends in a plain ItemData, so callers have to check the
  // result even for a filled chain.
  return dynamic_cast<InstrumentData*>(container->Items().back().get());
}

void Operation::OnCreate() {
  // The container sits beside the operation; an unauthored reference finds it there.
  if (_container.IsEmpty()) _container = Engine::Ref<ItemsContainer>(GetComponent<ItemsContainer>());
  // The hint belongs to the operation's own step: from the load on nothing of it shows before
  // then (the level's start screen shows the patient alone).
  if (IdleHint* hint = Hint()) hint->Hide();
}

// Ends the run without raising onComplete or closing the rating; only CompleteOperation does that.
void Operation::OnDestroy() {
  Unsubscribe();
  _logicCoroutine.Stop();
}

void Operation::Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) {
  _spawnPoint = Engine::Ref<Engine::Transform>(spawnPoint);
  _camera = Engine::Ref<Engine::Camera>(Engine::Camera::Main());
  Speed = std::make_unique<OperationInstrument::SpeedControll>(_instrumentMoveSpeed);
  _operationsManager = Engine::Ref<OperationsManager>(operationsManager);
  _ratingStart = -1;
  _ratingEnd = -1;
  _excluded = 0;
  _wrongMoves = 0;
  if (IdleHint* hint = Hint()) hint->Hide();
}

void Operation::Subscribe() {
  Engine::Runtime& runtime = GetRuntime();
  UIInput::onPointerDown.Of(runtime).Add(this, &Operation::HandlePointerDown);
  UIInput::onPointerUp.Of(runtime).Add(this, &Operation::HandlePointerUp);
  UIInput::onDrag.Of(runtime).Add(this, &Operation::HandleDrag);
}

void Operation::Unsubscribe() {
  // Out of every scene there is nothing to leave: the events drop a destroyed owner's handlers.
  Engine::Runtime* found = FindRuntime();
  if (found == nullptr) return;
  Engine::Runtime& runtime = *found;
  UIInput::onPointerDown.Of(runtime).Remove(this, &Operation::HandlePointerDown);
  UIInput::onPointerUp.Of(runtime).Remove(this, &Operation::HandlePointerUp);
  UIInput::onDrag.Of(runtime).Remove(this, &Operation::HandleDrag);
}

std::string_view Operation::KindName() const {
  // The lookup goes by the object's dynamic type, so a derived kind reports its own registered
  // name.
  const Engine::TypeInfo* type = Engine::TypeRegistry::Global().TypeOf(*this);
  return type != nullptr ? std::string_view(type->Name) : std::string_view("Operation");
}

void Operation::TraceStart() {
  _startedAt = GetRuntime().GetClock().Time;
  _traced = true;
  GetRuntime().Service<GameTrace>().OperationStart(KindName());
}

void Operation::StartOperation() {
  _ratingStart = GetRuntime().GetClock().Time;
  _ratingEnd = -1;
  // _wrongMoves is not reset here, unlike in Init: wrong moves noted while the step was waiting
  // still count against it.
  _excluded = 0;
  TraceStart();
  Subscribe();
  const Engine::Vec3 spawn = _spawnPoint ? _spawnPoint->Position() : GetTransform().Position();
  if (!_spawnPoint) Engine::Log::Error("Operation '{}' starts without a spawn point; using its own position", Name());
  InstrumentData* target = Target();
  if (target != nullptr && target->Item()) {
    Engine::SceneObject* created =
        Engine::Instantiate(*target->Item(), nullptr, {.Position = spawn, .Rotation = Engine::Quat(1, 0, 0, 0)});
    if (created != nullptr) {
      _instrument = Engine::Ref<Instrument>(created->GetComponent<Instrument>());
      if (!_instrument) Engine::Log::Error("Operation '{}': the instrument template has no Instrument", Name());
    }
  } else {
    // Not fatal: the run goes on with an empty _instrument, which the movement and completion code
    // check for.
    Engine::Log::Error("Operation '{}' has no instrument to create: its chain does not end in an instrument", Name());
  }
  // Starting the target at the spawn point keeps the instrument still until input moves it, and
  // sets the height that GetPositionXZ preserves.
  TargetPositionController = std::make_unique<OperationInstrument::TargetPosition>(spawn);
  // Started last, so DoLogic finds the instrument and its target in place however soon the first
  // pass comes.
  _logicCoroutine = Engine::StartTask(*this, DoLogicCoroutine(), "Operation logic");
}

void Operation::StartLogic() {
  _logicCoroutine = Engine::StartTask(*this, DoLogicCoroutine(), "Operation logic");
}

Engine::FrameTask Operation::DoLogicCoroutine() {
  // Disabling the operation ends the loop for good; enabling it again does not resume it, a new
  // task is needed.
  while (Enabled()) {
    DoLogic();
    co_await Engine::Wait::NextFrame();
  }
}

void Operation::CompleteOperation() {
  if (!_logicCoroutine.IsEmpty()) {
    _logicCoroutine.Stop();
    _logicCoroutine.Reset();
  }
  Unsubscribe();
  if (Instrument* instrument = _instrument.Get()) Engine::SceneObject::Destroy(&instrument->Owner());
  // Closes only a rating that was started and is still open, so a repeated call keeps the first
  // end time.
  if (_ratingStart >= 0 && _ratingEnd < 0) _ratingEnd = GetRuntime().GetClock().Time;
  if (_traced) {
    _traced = false;
    GetRuntime().Service<GameTrace>().OperationComplete(KindName(), GetRuntime().GetClock().Time - _startedAt);
  }
  // Raised last, when the end time is fixed, so handlers that read Seconds or Rating get the final
  // time.
  onComplete.Raise(*this);
}

double Operation::Seconds() const {
  if (_ratingStart < 0) return 0;
  const double end = _ratingEnd >= 0 ? _ratingEnd : GetRuntime().GetClock().Time;
  // A start at 10, an end at 32 and 4 excluded seconds give 18. Excluding more than was spent
  // gives 0, not a negative time.
  const double spent = end - _ratingStart - _excluded;
  return spent > 0 ? spent : 0;
}

void Operation::ExcludeFromRating(double seconds) {
  // One NaN or infinity added here would spoil the sum for the rest of the run.
  if (std::isfinite(seconds) && seconds > 0) _excluded += seconds;
}

float Operation::ParSeconds() const {
  // With no authored par, a kind par of 15 and a scale of 0.5 give 7.5 seconds.
  const float own = _parSeconds > 0 ? _parSeconds : KindParSeconds();
  const OperationsManager* manager = _operationsManager.Get();
  return own * (manager != nullptr ? manager->ParScale() : 1.0f);
}

float Operation::TimeRating(double seconds, float par) {
  // Written as a negated comparison so that a NaN par also rates 1 and never reaches the division.
  if (!(par > 0) || seconds <= par) return 1;
  // With a par of 10, 20 seconds give 10 / 20 = 0.5 and so a rating of 0.5; from 30 seconds on the
  // rating is 0.
  const double over = (seconds - par) / (static_cast<double>(par) * (OVER_PAR_ZERO - 1));
  return over >= 1 ? 0.0f : static_cast<float>(1 - over);
}

float Operation::Rating() const {
  float kind = KindRating();
  if (!(kind >= 0)) kind = 0;  // NaN counts as the worst
  if (kind > 1) kind = 1;
  // A kind rating of 0.8 and a time rating of 0.5 with one wrong move give 0.4 - 0.15 = 0.25;
  // three wrong moves would go below zero and end at 0.
  const float rating = kind * TimeRating(Seconds(), ParSeconds()) - WRONG_MOVE_COST * static_cast<float>(_wrongMoves);
  return rating < 0 ? 0.0f : rating;
}

bool Operation::IsInput() const {
  return Engine::Input::TouchCount() > 0;
}

Engine::Vec2 Operation::GetInputPosition() const {
  return Engine::Input::GetTouch(0).Position;
}

void Operation::UpdateInstrumentPosition() {
  // IsInput is tested first because GetInputPosition reads touch 0 without checking that there is
  // one.
  if (IsInput() && TargetPositionController) TargetPositionController->SetValue(GetPositionXZ(GetInputPosition()));
}

void Operation::MoveInstrumentToTargetPosition() {
  Instrument* instrument = _instrument.Get();
  if (instrument == nullptr || !TargetPositionController || !Speed) return;
  Engine::Transform& t = instrument->GetTransform();
  const Engine::Vec3 p = t.Position();
  const Engine::Vec3 target = TargetPositionController->Value();
  const float step = Speed->Value * Engine::Time::DeltaTime();
  const Engine::Vec3 d = target - p;
  const float distance = glm::length(d);
  // At speed 10 and a frame of 0.02 s the step is 0.2: a target 0.15 away is reached exactly, one
  // 1.0 away is approached by 0.2. The equality test keeps a zero distance out of the division
  // below even when the step is negative.
  if (p == target || (step >= 0 && distance <= step)) {
    t.SetPosition(target);
  } else {
    t.SetPosition(p + d / distance * step);
  }
}

Engine::Vec3 Operation::GetPositionXZ(Engine::Vec2 input) const {
  const Engine::Vec3 current = TargetPositionController ? TargetPositionController->Value() : Engine::Vec3(0);
  const Engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return current;
  const Engine::Ray ray = camera->ScreenPointToRay(input);
  auto hit = Engine::Physics::Raycast({.Origin = ray.Origin,
                                       .Direction = ray.Direction,
                                       .MaxDistance = 100,
                                       .LayerMask = Engine::LayerMask::DEFAULT_RAYCAST_LAYERS});
  if (!hit) return current;
  // Only x and z come from the hit; keeping the target's y stops the instrument from climbing over
  // whatever the ray strikes.
  return {hit->Point.x, current.y, hit->Point.z};
}
