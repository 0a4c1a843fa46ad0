#pragma once
// The states of a target button. Each is a plain object made for one button and never reused;
// the button owns its current state.
//
//   NormalState              dim, waiting for its instrument to be merged (lights at once when the
//                            last merge's snapshot already holds it)
//   InteractableState        lit and pressable
//   InactiveState            another operation runs: deactivate tween played, not pressable;
//                            comes back as it was (lit or dim) when that operation ends
//   InactiveInteractedState  pressed: deactivate tween, then hidden for the rest of the level
//
// Switches happen when an operation starts or completes (CheckSwitchState, then Exit gives the
// next state) and when a merge produces the button's instrument.

#include "engine/core/Callback.h"

#include <memory>

class ItemData;
class MergeNotifier;
class TargetButton;

class IButtonState {
 public:
  virtual ~IButtonState() = default;
  virtual void Enter() = 0;
  [[nodiscard]] virtual bool CheckSwitchState() = 0;
  [[nodiscard]] virtual std::unique_ptr<IButtonState> Exit() = 0;
  virtual void Dispose() = 0;
  // Set by Enter when the state must hand over at once (the button switches right after Enter).
  [[nodiscard]] bool SwitchRequested() const { return _switchRequested; }
  [[nodiscard]] virtual const char* Name() const = 0;

 protected:
  bool _switchRequested = false;
};

class NormalState : public IButtonState {
 public:
  explicit NormalState(TargetButton& button) : _button(&button) {}
  void Enter() override;
  bool CheckSwitchState() override { return true; }
  std::unique_ptr<IButtonState> Exit() override;
  void Dispose() override;
  [[nodiscard]] const char* Name() const override { return "Normal"; }

 private:
  void ChangeState(ItemData& data);

  bool _isActive = false;
  TargetButton* _button;
  const ItemData* _target = nullptr;
  MergeNotifier* _mergeNotifier = nullptr;
  bool _listening = false;
};

class InteractableState : public IButtonState {
 public:
  explicit InteractableState(TargetButton& button) : _button(&button) {}
  void Enter() override;
  bool CheckSwitchState() override { return true; }
  std::unique_ptr<IButtonState> Exit() override;
  void Dispose() override;
  [[nodiscard]] const char* Name() const override { return "Interactable"; }

  bool WasClicked = false;

 private:
  void ChangeState();

  TargetButton* _button;
  Engine::HandlerId _clickListener{};
  bool _listening = false;
};

class InactiveState : public IButtonState {
 public:
  InactiveState(TargetButton& button, bool wasInteractable) : WasInteractable(wasInteractable), _button(&button) {}
  void Enter() override;
  bool CheckSwitchState() override { return true; }
  std::unique_ptr<IButtonState> Exit() override;
  void Dispose() override;
  [[nodiscard]] const char* Name() const override { return "Inactive"; }

  bool WasInteractable = false;

 private:
  TargetButton* _button;
};

class InactiveInteractedState : public IButtonState {
 public:
  explicit InactiveInteractedState(TargetButton& button) : _button(&button) {}
  void Enter() override;
  bool CheckSwitchState() override { return false; }
  std::unique_ptr<IButtonState> Exit() override { return nullptr; }
  void Dispose() override;
  [[nodiscard]] const char* Name() const override { return "InactiveInteracted"; }

 private:
  TargetButton* _button;
};
