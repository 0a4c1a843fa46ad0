/*
 * Turns the holes left by an earlier tweezers operation into a list of steps and works them off
 * one tap at a time. StartOperation fills _targets and builds _clamps in the same order, so one
 * index names a hole and its clamp. A press goes from OnPointerDown through a raycast to
 * PlaceClamp, whose downward tween calls OnStaplerDown on arrival; there the pair leaves both
 * lists. ClampCoroutine runs beside those tweens on its own clock, blocks further taps while it
 * runs, and counts the steps up to completion.
 */
#include "game/operations/tweezers/TweezersStaplerOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tween.h"
#include "game/operations/OperationsManager.h"
#include "game/operations/tweezers/TweezersOperation.h"

#include <algorithm>

namespace {

// Seconds the hole takes to shrink away under its clamp.
constexpr float HOLE_SHRINK_DURATION = 0.3f;
// Height of a clamp above its hole, in world units.
constexpr float CLAMP_HEIGHT = 0.1f;

template <class T>
std::ptrdiff_t IndexOf(const std::vector<Engine::Ref<T>>& list, const T* item) {
  // Gives -1 when nothing matches. Both callers pass a non-null pointer, so an entry whose object
  // is gone cannot match.
  auto it = std::find_if(list.begin(), list.end(), [item](const auto& ref) { return ref.Get() == item; });
  return it == list.end() ? -1 : it - list.begin();
}

}  // namespace

TweezersStaplerOperation::TweezersStaplerOperation() {
  // The lambda reads _clamps anew when called, so the spot moves on as OnStaplerDown erases
  // entries from the list.
  _hint.PointAt([this]() -> std::optional<Engine::Vec3> {
    // No clamp waiting: nothing to point at.
    const Engine::Transform* clamp = _clamps.empty() ? nullptr : _clamps.front().Get();
    if (clamp == nullptr) return std::nullopt;
    return clamp->Position();
  });
}

// Steps count when their coroutine ends, not at the tap: with three holes the first finished clamp
// gives 1/3. Before the start _stepsCount is 0 and _nothingToClamp false, which gives 0 and avoids
// the division.
float TweezersStaplerOperation::Progress() const {
  if (_stepsCount <= 0) return _nothingToClamp ? 1.0f : 0.0f;
  return static_cast<float>(_tapCounter) / static_cast<float>(_stepsCount);
}

TweezersOperation* TweezersStaplerOperation::FindTweezersOperation() const {
  if (const OperationsManager* manager = _operationsManager.Get()) {
    for (const auto& ref : manager->PreviousOperations())
      if (auto* tweezers = dynamic_cast<TweezersOperation*>(ref.Get())) return tweezers;
    return nullptr;
  }
  // Outside a level (a sandbox) there is no record of completed operations: take the first
  // tweezers operation of the scene that has run to its end.
  std::vector<TweezersOperation*> all;
  Engine::SceneManager::FindAll(all, true);
  // TargetsLeft() is also 0 for an operation that has collected no bodies, so a set state and
  // stopped logic are required as well.
  for (TweezersOperation* tweezers : all)
    if (!tweezers->IsLogicRunning() && tweezers->State() != nullptr && tweezers->TargetsLeft() == 0) return tweezers;
  return nullptr;
}

void TweezersStaplerOperation::StartOperation() {
  _targets.clear();
  if (const TweezersOperation* tweezers = FindTweezersOperation()) {
    for (const auto& hole : tweezers->Targets())
      if (hole) _targets.push_back(hole);
  } else {
    Engine::Log::Error("TweezersStaplerOperation '{}': no tweezers operation before it; nothing to clamp", Name());
  }
  // The count is fixed here because _targets shrinks with every clamp placed. It and the clamps
  // must be ready before the base start, whose own logic pass already reaches DoLogic.
  _stepsCount = static_cast<int>(_targets.size());
  _nothingToClamp = _stepsCount == 0;
  CreateClamps();
  Operation::StartOperation();
  // Without a stapler the operation still runs: OnStaplerDown skips the staple animation but
  // places the clamp and closes the hole.
  _stapler = Engine::Ref<Stapler>(dynamic_cast<Stapler*>(_instrument.Get()));
  if (!_stapler && _instrument)
    Engine::Log::Error("TweezersStaplerOperation '{}': the instrument is not a stapler", Name());
}

void TweezersStaplerOperation::CreateClamps() {
  _clamps.clear();
  if (!_clampPrefab) {
    if (!_targets.empty()) Engine::Log::Error("TweezersStaplerOperation '{}' has no clamp template", Name());
    // _clamps stays empty here, so OnStaplerDown checks the index against its size. Holes can
    // still be closed, just without a visible clamp or a hint.
    return;
  }
  for (const auto& hole : _targets) {
    Engine::SceneObject* clamp = Engine::Instantiate(*_clampPrefab, &Owner());
    if (clamp == nullptr) {
      // An empty entry holds the place, so that _clamps[i] still belongs to _targets[i] for the
      // holes that follow.
      _clamps.emplace_back(nullptr);
      continue;
    }
    clamp->GetTransform().SetPosition(hole->Position() + Engine::Vec3(0, CLAMP_HEIGHT, 0));
    clamp->SetActive(false);
    _clamps.emplace_back(&clamp->GetTransform());
  }
}

void TweezersStaplerOperation::DoLogic() {
  if (_nothingToClamp) {
    // Not during the start's own pass: the caller subscribes to onComplete only after it.
    if (_logicCoroutine.IsEmpty()) return;
    CompleteOperation();
    return;
  }
  _hint.Update();
}

void TweezersStaplerOperation::OnPointerDown() {
  _hint.Touch();
  // The step in progress blocks the tap only after the hint was touched, so an early press still
  // restarts the idle clock.
  if (_tapCoroutine.IsRunning()) return;
  const Engine::Camera* camera = _camera.Get();
  if (camera == nullptr || !IsInput()) return;
  const Engine::Ray ray = camera->ScreenPointToRay(GetInputPosition());
  auto hit = Engine::Physics::Raycast(
      {.Origin = ray.Origin, .Direction = ray.Direction, .MaxDistance = 100, .LayerMask = _layerMask});
  if (!hit || hit->Collider == nullptr) return;
  if (!PlaceClamp(*hit->Collider)) return;
  // Started only after PlaceClamp accepted the hole; a miss neither blocks the next tap nor counts
  // as a step.
  _tapCoroutine = Engine::StartTask(*this, ClampCoroutine(), "Clamp");
}

bool TweezersStaplerOperation::PlaceClamp(Engine::Collider& collider) {
  Engine::Transform& hole = collider.GetTransform();
  if (IndexOf(_targets, &hole) < 0) return false;  // on the mask, but not an open hole
  Engine::Ref<Engine::Transform> holeRef(&hole);
  Engine::Ref<TweezersStaplerOperation> self(this);
  Instrument* instrument = _instrument.Get();
  if (instrument == nullptr) {
    // With no instrument to move, the hole is closed at once, while the caller still starts the
    // timed step that counts it.
    OnStaplerDown(holeRef);
    return true;
  }
  Engine::Transform& tool = instrument->GetTransform();
  // The callback holds Refs rather than raw pointers and checks them on arrival, since the
  // operation or the hole may be gone by then.
  _tweens.push_back(Engine::Tween::MoveTo(tool, hole.Position(), _moveDownDuration).OnComplete([self, holeRef] {
    if (TweezersStaplerOperation* operation = self.Get()) operation->OnStaplerDown(holeRef);
  }));
  // The way back ends at the controller's value if there is one, otherwise at the place the tool
  // has now.
  const Engine::Vec3 back = TargetPositionController ? TargetPositionController->Value() : tool.Position();
  // Both tweens are created at the tap, so the delay covers the way down as well: with the
  // defaults the return starts at 0.4 + 0.3 = 0.7 s and ends at 1.0 s.
  _tweens.push_back(
      Engine::Tween::MoveTo(tool, back, _moveUpDuration).SetDelay(_moveDownDuration + HOLE_SHRINK_DURATION));
  // Finished tweens answer "inactive"; only the live ones are worth keeping.
  std::erase_if(_tweens, [](const Engine::TweenHandle& h) { return !h.IsActive(); });
  return true;
}

void TweezersStaplerOperation::OnStaplerDown(const Engine::Ref<Engine::Transform>& hole) {
  Engine::Transform* target = hole.Get();
  if (target == nullptr) return;
  const std::ptrdiff_t index = IndexOf(_targets, target);
  // A hole that has already left the list is ignored, so it cannot be stapled twice.
  if (index < 0) return;
  if (Stapler* stapler = _stapler.Get()) stapler->Play();
  if (Engine::Transform* clamp = static_cast<std::size_t>(index) < _clamps.size() ? _clamps[index].Get() : nullptr)
    clamp->Owner().SetActive(true);
  // Both lists lose the same index, which keeps the remaining holes and clamps paired. The clamp
  // object itself stays in the scene, now visible.
  if (static_cast<std::size_t>(index) < _clamps.size()) _clamps.erase(_clamps.begin() + index);
  _targets.erase(_targets.begin() + index);
  const Engine::Vec3 scale = target->LocalScale();
  // Width goes to 0 and depth to 0.1 while the height keeps its present scale: (1, 0.5, 1) ends as
  // (0, 0.5, 0.1).
  _tweens.push_back(Engine::Tween::ScaleTo(*target, {0, scale.y, 0.1f}, HOLE_SHRINK_DURATION));
  if (auto* collider = target->Owner().GetComponent<Engine::Collider>()) collider->SetEnabled(false);
}

// Waits for the two move durations rather than for the tweens, so the count advances even when
// there is no instrument. The handle is cleared before CompleteOperation can run, so IsClamping()
// is already false by then.
Engine::FrameTask TweezersStaplerOperation::ClampCoroutine() {
  co_await Engine::Wait::Seconds(_moveDownDuration + _moveUpDuration);
  _tapCoroutine.Reset();
  ++_tapCounter;
  if (_tapCounter >= _stepsCount) CompleteOperation();
}

void TweezersStaplerOperation::KillTweens() {
  for (const Engine::TweenHandle& tween : _tweens) tween.Kill();
  _tweens.clear();
}

// The tweens are stopped before the base class tears down, and their handles are dropped with
// them.
void TweezersStaplerOperation::OnDestroy() {
  KillTweens();
  Operation::OnDestroy();
}

void TweezersStaplerOperation::Describe(Engine::TypeBuilder<TweezersStaplerOperation>& t) {
  t.Field("_clampPrefab", &TweezersStaplerOperation::_clampPrefab)
      .Field("_layerMask", &TweezersStaplerOperation::_layerMask)
      .Field("_moveDownDuration", &TweezersStaplerOperation::_moveDownDuration)
      .Field("_moveUpDuration", &TweezersStaplerOperation::_moveUpDuration);
  IdleHint::Describe(t, &TweezersStaplerOperation::_hint, false);
}
