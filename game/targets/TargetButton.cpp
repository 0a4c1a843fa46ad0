/*
 * Runs one pooled screen button that follows a world-space target and leaves its look and
 * clickability to a replaceable state object. Init binds the target and operation, then Activate
 * or Deactivate installs a NormalState; from there, operation events on the level notifier let the
 * current state hand over to the next one. A click passes the stored operation to the level's
 * manager, while a press on the dim button is found by polling in OnUpdate and answered by Refuse.
 */
#include "game/targets/TargetButton.h"

#include "engine/authoring/Resources.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/operations/OperationsManager.h"
#include "game/targets/ButtonStates.h"

// Both are defaulted here because the header only forward-declares IButtonState, and the
// unique_ptr members need the complete type from ButtonStates.h to delete it.
TargetButton::TargetButton() = default;
TargetButton::~TargetButton() = default;

void TargetButton::Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier,
                             std::shared_ptr<MergeNotifier> mergeNotifier) {
  _levelChangesNotifier = std::move(levelChangesNotifier);
  _mergeNotifier = std::move(mergeNotifier);
}

void TargetButton::OnCreate() {
  _back = GetComponent<Engine::Ui::Image>();
  // SetImages reaches the background through _back, which is empty until now, so this still
  // captures the authored sprite that ActivateButton restores later.
  if (Engine::Ui::Image* back = _back.Get()) _baseActiveBack = back->GetSprite();
  _button = GetComponent<Engine::Ui::Button>();
  _camera = Engine::Camera::Main();
  if (_levelChangesNotifier) {
    _levelChangesNotifier->OnOperationStarted.Add(this, &TargetButton::HideButton);
    _levelChangesNotifier->OnOperationCompleted.Add(this, &TargetButton::TryActivateButton);
  }
}

void TargetButton::OnDestroy() {
  if (_state) _state->Dispose();
  ListenToClicks(false);
  // The notifier is shared and may outlive the button, so both handlers added in OnCreate are
  // taken off with the same object and method pairs.
  if (_levelChangesNotifier) {
    _levelChangesNotifier->OnOperationStarted.Remove(this, &TargetButton::HideButton);
    _levelChangesNotifier->OnOperationCompleted.Remove(this, &TargetButton::TryActivateButton);
  }
}

bool TargetButton::IsWaitingForItsInstrument() const {
  // With no state the cast of a null pointer yields null, so an unassigned button never counts as
  // waiting.
  return Owner().ActiveInHierarchy() && _operation && dynamic_cast<const NormalState*>(_state.get()) != nullptr;
}

void TargetButton::OnUpdate() {
  Engine::Runtime& runtime = GetRuntime();
  const double now = runtime.GetClock().Time;
  // Zero means no label is showing. A press at time 10.0 sets 11.5, and the first update at or
  // past that hides the label; this runs before the early return so the label also expires once
  // the button is no longer waiting.
  if (_refusingUntil > 0 && now >= _refusingUntil) {
    _refusingUntil = 0;
    if (Engine::SceneObject* label = _refusal.Get()) label->SetActive(false);
  }
  if (!IsWaitingForItsInstrument()) return;
  // The disabled control swallows the press without a click, so presses are read here: those
  // whose topmost UI element is this button (not a window drawn over it).
  for (const Engine::PointerState& pointer : runtime.Service<Engine::PointerInput>().Pointers()) {
    if (!pointer.Pressed) continue;
    const Engine::Ui::Graphic* hit = runtime.Service<Engine::Ui::UiSystem>().RaycastTopmost(pointer.Position);
    // The walk up the parents makes a hit on a child graphic, such as an icon, count as a hit on
    // the button; a miss starts at null and skips the loop.
    for (const Engine::Transform* t = hit != nullptr ? &hit->GetTransform() : nullptr; t != nullptr; t = t->Parent())
      if (t == &GetTransform()) {
        Refuse();
        // Leaving here limits the answer to one wrong move per frame, even when two pointers press
        // together.
        return;
      }
  }
}

void TargetButton::Refuse() {
  // Pressing before the instrument is made is a wrong move, held against this button's step.
  if (Operation* operation = _operation.Get()) operation->NoteWrongMove();
  _refusingUntil = GetRuntime().GetClock().Time + REFUSAL_SECONDS;
  if (Engine::SceneObject* label = _refusal.Get()) label->SetActive(true);
  if (Engine::Transform* shaken = _shake.Get()) {
    // The running shake is finished and the rotation reset first, so rapid presses do not build up
    // a tilt.
    _shakeTween.Complete();
    shaken->SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    _shakeTween = Engine::Tween::PunchRotation(*shaken, {0, 0, 20}, 0.4f, 8);
  }
}

void TargetButton::OnLateUpdate() {
  // After the cameras: the button sits on its target as the frame is drawn.
  const Engine::Transform* target = _target.Get();
  if (target == nullptr || !_operation) return;
  // The main camera is looked up again whenever the reference is empty, since OnCreate may have
  // found none.
  if (!_camera) _camera = Engine::Camera::Main();
  const Engine::Camera* camera = _camera.Get();
  auto* rect = GetComponent<Engine::Ui::RectTransform>();
  if (camera == nullptr || rect == nullptr) return;
  const Engine::Vec3 screen = camera->WorldToScreenPoint(target->Position());
  rect->SetScreenPosition({screen.x, screen.y});
}

// Sets the dim look but neither the state nor the visibility; Activate or Deactivate has to
// follow, because UpdateState does nothing without a state.
void TargetButton::Init(OperationPlacement& target, Operation& operation) {
  _target = &target.PlacementTransform();
  _operation = &operation;
  if (Engine::Ui::Button* control = _button.Get()) control->SetInteractable(false);
  ListenToClicks(false);
  if (Engine::Ui::Image* image = _imageActive.Get()) image->Owner().SetActive(false);
  if (Engine::Ui::Image* image = _imageInactive.Get()) image->Owner().SetActive(true);
}

void TargetButton::Unassign() {
  _target = nullptr;
  _operation = nullptr;
  if (_state) _state->Dispose();
  _retired = std::move(_state);
  Owner().SetActive(false);
}

void TargetButton::SetImages(const std::shared_ptr<Engine::Sprite>& active,
                             const std::shared_ptr<Engine::Sprite>& inactive) {
  // The background takes the authored _inactive sprite; the two parameters only change the icons.
  if (Engine::Ui::Image* back = _back.Get()) back->SetSprite(_inactive);
  if (Engine::Ui::Image* image = _imageActive.Get()) image->SetSprite(active);
  if (Engine::Ui::Image* image = _imageInactive.Get()) image->SetSprite(inactive);
}

void TargetButton::Activate() {
  // Visibility is set before the state is entered, so Enter already sees the button as shown,
  // which matters to checks such as the one in StartWaitDeactivate.
  Owner().SetActive(true);
  ChangeState(std::make_unique<NormalState>(*this));
}

void TargetButton::Deactivate() {
  Owner().SetActive(false);
  ChangeState(std::make_unique<NormalState>(*this));
}

void TargetButton::ChangeState(std::unique_ptr<IButtonState> state) {
  // Loops because a state may ask to switch during its own Enter. Going from A to B where B at
  // once requests C: A is disposed and parked, B enters and its Exit returns C, B is disposed and
  // parked in A's place, and C enters. A null argument leaves the current state alone.
  while (state) {
    if (_state) _state->Dispose();
    _retired = std::move(_state);
    _state = std::move(state);
    _state->Enter();
    state = _state->SwitchRequested() ? _state->Exit() : nullptr;
  }
}

void TargetButton::UpdateState() {
  if (_state && _state->CheckSwitchState()) ChangeState(_state->Exit());
}

// The operation that started is ignored: whichever it was, the button's own state decides whether
// to switch.
void TargetButton::HideButton(Operation& operation) {
  (void)operation;
  UpdateState();
}

void TargetButton::TryActivateButton(Operation& operation) {
  (void)operation;
  UpdateState();
}

void TargetButton::ListenToClicks(bool listen) {
  Engine::Ui::Button* control = _button.Get();
  // Any earlier subscription is dropped before a new one is added, so repeated calls with true
  // still leave a single handler.
  if (_clickListening && control != nullptr) control->OnClick.Remove(_clickHandler);
  _clickListening = false;
  if (listen && control != nullptr) {
    _clickHandler = control->OnClick.Add(this, &TargetButton::OnButtonClick);
    _clickListening = true;
  }
}

void TargetButton::ActivateButton() {
  if (Engine::Ui::Image* back = _back.Get()) back->SetSprite(_baseActiveBack);
  if (Engine::Ui::Image* image = _imageActive.Get()) image->Owner().SetActive(true);
  if (Engine::Ui::Image* image = _imageInactive.Get()) image->Owner().SetActive(false);
  ListenToClicks(true);
  if (Engine::Ui::Button* control = _button.Get()) control->SetInteractable(true);
}

void TargetButton::DisableButton() {
  if (Engine::Ui::Button* control = _button.Get()) control->SetInteractable(false);
}

bool TargetButton::IsLit() const {
  const Engine::Ui::Button* control = _button.Get();
  // The state alone is not enough: OnButtonClick disables the control without changing the state
  // itself.
  return dynamic_cast<const InteractableState*>(_state.get()) != nullptr && control != nullptr &&
         control->Interactable() && Owner().ActiveInHierarchy();
}

void TargetButton::OnButtonClick() {
  OperationsManager* manager = _levelChangesNotifier ? _levelChangesNotifier->Manager() : nullptr;
  if (manager == nullptr) {
    Engine::Log::Error("TargetButton '{}': there is no level to start the operation in", Name());
    return;
  }
  // Disabling and unsubscribing come before DoOperation so that a second click cannot start the
  // operation again; the failed path above returns earlier and leaves the button pressable.
  DisableButton();
  ListenToClicks(false);
  manager->DoOperation(_operation.Get());
}

void TargetButton::StartWaitDeactivate() {
  if (!IsActiveAndEnabled()) return;
  (void)Engine::StartTask(*this, WaitDeactivate(), "TargetButton.WaitDeactivate");
}

Engine::FrameTask TargetButton::WaitDeactivate() {
  DarirUreDuvideder::Tweens::AbstractTween* tween = DeactivateTween.Get();
  if (tween != nullptr) tween->Execute(true);
  auto done = [this] {
    // The reference is read afresh at each check, so a missing or destroyed tween counts as
    // finished and the button is hidden instead of waiting forever.
    const auto* t = DeactivateTween.Get();
    return t == nullptr || t->IsCompleted();
  };
  co_await Engine::Wait::Until(done);
  Owner().SetActive(false);
}

TargetButton::Factory::Factory(Engine::Di::Instantiator& instantiator)
    : _instantiator(&instantiator), _template(Engine::Resources::Load<Engine::Prefab>("Target Button")) {
  if (!_template) Engine::Log::Error("TargetButton.Factory: the resource 'Target Button' is missing");
}

TargetButton* TargetButton::Factory::Create() {
  if (!_template) return nullptr;
  return _instantiator->InstantiateComponent<TargetButton>(*_template);
}

void TargetButton::Describe(Engine::TypeBuilder<TargetButton>& t) {
  t.Field("DeactivateTween", &TargetButton::DeactivateTween)
      .Field("ActiveTween", &TargetButton::ActiveTween)
      .Field("_imageActive", &TargetButton::_imageActive)
      .Field("_imageInactive", &TargetButton::_imageInactive)
      .Field("_inactive", &TargetButton::_inactive)
      .Field("_refusal", &TargetButton::_refusal)
      .Field("_shake", &TargetButton::_shake);
  t.Inject(&TargetButton::Construct);
}
