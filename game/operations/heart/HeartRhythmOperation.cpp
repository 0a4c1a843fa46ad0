/*
 * Tracks the scan in two lists: _targets keeps every spot for Progress, while _hashTargets starts
 * as a copy and shrinks as spots are read, which gives the hint its next spot. StartOperation
 * fills the lists, opens the monitor window, looks up its HeartView and subscribes HandleView to
 * the scanner. From then on the scanner's reports set _canMove and the trace, and DoLogic moves
 * the instrument, drops read spots and checks for completion. Completion and destruction both end
 * the subscription.
 */
#include "game/operations/heart/HeartRhythmOperation.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/operations/heart/HeartView.h"
#include "game/operations/heart/ScanTarget.h"
#include "game/operations/heart/Scanner.h"
#include "game/ui/windows/Window.h"

using DarirUreDuvideder::UserInterfaceManager::IWindowsManager;

HeartRhythmOperation::HeartRhythmOperation() {
  // The hint asks for its point through this callback, so it follows the front of _hashTargets as
  // CheckTargets removes spots. If the front spot was destroyed there is no point until
  // CheckTargets drops its entry.
  _hint.PointAt([this]() -> std::optional<Engine::Vec3> {
    if (_hashTargets.empty() || !_hashTargets.front()) return std::nullopt;  // nothing left to point at
    return _hashTargets.front()->GetTransform().Position();
  });
}

void HeartRhythmOperation::Construct(std::shared_ptr<IWindowsManager> windowManager) {
  _windowManager = std::move(windowManager);
}

void HeartRhythmOperation::OnCreate() {
  Operation::OnCreate();
  if (Engine::SceneObject* parent = _parentTargets.Get()) parent->SetActive(false);
}

void HeartRhythmOperation::OnDestroy() {
  Unsubscribe();
  Operation::OnDestroy();
}

// Averages over _targets, not the shrinking _hashTargets, so a read spot keeps its share. With
// three spots at 1, 0.5 and 0 the result is 1.5 / 3 = 0.5. The early return avoids dividing by
// zero.
float HeartRhythmOperation::Progress() const {
  if (_targets.empty()) return 0;
  float sum = 0;
  for (const auto& target : _targets) {
    // A spot destroyed with its object (a scene edit, a reload) counts as read: it can no
    // longer be scanned and must not hold the operation back.
    sum += target ? target->Progress() : 1.0f;
  }
  return sum / static_cast<float>(_targets.size());
}

void HeartRhythmOperation::StartOperation() {
  std::vector<ScanTarget*> found;
  GetComponentsInChildren(found, true);
  _targets.clear();
  for (ScanTarget* target : found) _targets.emplace_back(target);
  _hashTargets = _targets;
  if (_targets.empty()) Engine::Log::Error("HeartRhythmOperation '{}' has no spot to scan: it cannot complete", Name());
  // Init sets the time a spot needs but keeps the time it has already gathered, clamped to the new
  // limit.
  for (const auto& target : _targets) target->Init(_timeToCompleteTarget);
  // The state is reset before the base start because that call already runs a DoLogic pass, which
  // reads the lists and these flags. The null _scanner is what blocks completion in that pass.
  _canMove = true;
  _completed = false;
  _scanner = nullptr;
  _view = nullptr;

  Operation::StartOperation();

  if (_windowManager && _heartView) {
    _windowManager->OpenWindow(_heartView, false);
  } else {
    Engine::Log::Error("HeartRhythmOperation '{}' has no {} for the heart monitor", Name(),
                       _windowManager ? "window" : "window manager");
  }
  if (Engine::SceneObject* parent = _parentTargets.Get()) parent->SetActive(true);

  // The view is searched for in whichever window is current, so this has to follow OpenWindow.
  auto* window = _windowManager ? _windowManager->CurrentWindow() : nullptr;
  HeartView* view = window != nullptr ? window->Owner().GetComponentInChildren<HeartView>(true) : nullptr;
  _view = Engine::Ref<HeartView>(view);
  if (view != nullptr) {
    view->StartAnimation();
  } else {
    Engine::Log::Error("HeartRhythmOperation '{}': the heart monitor window has no HeartView", Name());
  }

  // The cast gives null for a missing instrument as well as for one of another type. DoLogic needs
  // a live _scanner to complete the operation.
  _scanner = Engine::Ref<Scanner>(dynamic_cast<Scanner*>(CurrentInstrument()));
  if (Scanner* scanner = _scanner.Get()) {
    scanner->TargetFound.Add(this, &HeartRhythmOperation::HandleView);
  } else {
    Engine::Log::Error("HeartRhythmOperation '{}': its instrument is not a scanner", Name());
  }
}

void HeartRhythmOperation::DoLogic() {
  _hint.Hold(IsInput());
  if (_canMove) {
    UpdateInstrumentPosition();
    MoveInstrumentToTargetPosition();
    _hint.Update();
  }
  CheckTargets();
  // The first pass runs inside StartOperation: nothing completes before the caller subscribed.
  if (!_completed && _scanner && Progress() >= 1) CompleteOperation();
}

// The flag is set first so that a second call returns at once. Unsubscribing keeps later scanner
// reports from changing _canMove or the trace of a finished operation.
void HeartRhythmOperation::CompleteOperation() {
  if (_completed) return;
  _completed = true;
  if (HeartView* view = _view.Get()) view->Stop();
  Unsubscribe();
  _hint.Hide();
  if (_windowManager && _heartView) _windowManager->CloseWindow(_heartView);
  if (Engine::SceneObject* parent = _parentTargets.Get()) parent->SetActive(false);
  Operation::CompleteOperation();
}

void HeartRhythmOperation::Unsubscribe() {
  if (Scanner* scanner = _scanner.Get()) scanner->TargetFound.Remove(this, &HeartRhythmOperation::HandleView);
}

// A spot under the scanner freezes the instrument and a null report frees it again. Once
// CheckTargets has hidden a read spot, the ray no longer finds it and the next report can release
// the scanner.
void HeartRhythmOperation::HandleView(ScanTarget* target) {
  _canMove = target == nullptr;
  if (HeartView* view = _view.Get()) view->ShowRhythm(target != nullptr);
}

void HeartRhythmOperation::CheckTargets() {
  // Runs from the back so that an erase shifts only entries already visited. The test compares
  // before it decrements, so with three entries i takes 2, 1 and 0 and the unsigned index does not
  // wrap inside the loop.
  for (std::size_t i = _hashTargets.size(); i-- > 0;) {
    ScanTarget* target = _hashTargets[i].Get();
    if (target != nullptr && target->Progress() < 1) continue;
    if (target != nullptr) target->Owner().SetActive(false);
    _hashTargets.erase(_hashTargets.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void HeartRhythmOperation::Describe(Engine::TypeBuilder<HeartRhythmOperation>& t) {
  t.Field("_heartView", &HeartRhythmOperation::_heartView)
      .Field("_timeToCompleteTarget", &HeartRhythmOperation::_timeToCompleteTarget)
      .Field("_parentTargets", &HeartRhythmOperation::_parentTargets)
      .Inject(&HeartRhythmOperation::Construct);
  IdleHint::Describe(t, &HeartRhythmOperation::_hint, false);
}
