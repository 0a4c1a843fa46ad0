#include "game/targets/ButtonStates.h"

#include "game/inventory/MergeNotifier.h"
#include "game/operations/Operation.h"
#include "game/targets/TargetButton.h"

using DarirUreDuvideder::Tweens::AbstractTween;

void NormalState::Enter() {
  _mergeNotifier = _button->GetMergeNotifier();
  const Operation* operation = _button->GetOperation();
  _target = operation != nullptr ? operation->Target() : nullptr;
  // Back to the full look: a button reused from an earlier level may have finished its deactivate
  // tween (shrunk away) when it was pressed there.
  if (AbstractTween* tween = _button->DeactivateTween.Get()) {
    tween->Kill();
    tween->ResetValue(true);
  }
  if (AbstractTween* tween = _button->ActiveTween.Get()) tween->ResetValue(true);
  if (_mergeNotifier == nullptr) return;
  if (_mergeNotifier->Contains(_target)) {
    _isActive = true;
    _switchRequested = true;
    return;
  }
  _mergeNotifier->onItemMerged.Add(this, &NormalState::ChangeState);
  _listening = true;
}

void NormalState::ChangeState(ItemData& data) {
  if (&data != _target) return;
  _isActive = true;
  // Hands over to the next state; this state is retired by the button and touched no more.
  _button->ChangeState(Exit());
}

std::unique_ptr<IButtonState> NormalState::Exit() {
  Dispose();
  if (_isActive) return std::make_unique<InteractableState>(*_button);
  return std::make_unique<InactiveState>(*_button, false);
}

void NormalState::Dispose() {
  if (_listening && _mergeNotifier != nullptr) _mergeNotifier->onItemMerged.Remove(this, &NormalState::ChangeState);
  _listening = false;
}

void InteractableState::Enter() {
  if (AbstractTween* tween = _button->ActiveTween.Get()) tween->Execute(true);
  if (Engine::Ui::Button* control = _button->Button()) {
    // Added before the button's own click reaction, so a press is counted before the operation
    // starts and the start event moves this button on.
    _clickListener = control->OnClick.Add(this, &InteractableState::ChangeState);
    _listening = true;
  }
  _button->ActivateButton();
}

void InteractableState::ChangeState() {
  if (Engine::Ui::Button* control = _button->Button(); control != nullptr && _listening)
    control->OnClick.Remove(_clickListener);
  _listening = false;
  WasClicked = true;
}

std::unique_ptr<IButtonState> InteractableState::Exit() {
  if (WasClicked) return std::make_unique<InactiveInteractedState>(*_button);
  return std::make_unique<InactiveState>(*_button, true);
}

void InteractableState::Dispose() {
  if (AbstractTween* tween = _button->ActiveTween.Get()) tween->Stop();
  // The listener points at this state, which is about to go.
  if (Engine::Ui::Button* control = _button->Button(); control != nullptr && _listening)
    control->OnClick.Remove(_clickListener);
  _listening = false;
}

void InactiveState::Enter() {
  if (AbstractTween* tween = _button->DeactivateTween.Get()) tween->Execute(true);
  // Not pressable while another operation runs.
  _button->DisableButton();
}

std::unique_ptr<IButtonState> InactiveState::Exit() {
  // A lit button comes back lit, and not as pressed: pressing it later must start its operation.
  if (WasInteractable) return std::make_unique<InteractableState>(*_button);
  return std::make_unique<NormalState>(*_button);
}

void InactiveState::Dispose() {
  // Back to the full look: rewinding alone does nothing once the deactivate tween has finished
  // (an operation that ran longer than the tween), which left a lit button shrunk to nothing.
  if (AbstractTween* tween = _button->DeactivateTween.Get()) {
    tween->Stop();
    tween->ResetValue(true);
  }
}

void InactiveInteractedState::Enter() {
  _button->StartWaitDeactivate();
}

void InactiveInteractedState::Dispose() {
  if (AbstractTween* tween = _button->DeactivateTween.Get()) tween->Stop();
}
