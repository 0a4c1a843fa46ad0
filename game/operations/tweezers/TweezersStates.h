#pragma once
// The steps the tweezers go through for each foreign body, one small state object each:
//   PickMove        follow the finger until the grip point is over a remaining body
//   Grab            dip to it and close (the finger has no say meanwhile)
//   PullState       pull it free on a short leash around the grab point
//   MoveToTable     carry it until the grip point is over the tray (a finger lifted before
//                   that drops it back into its hole: PickMove again, and a drop is counted)
//   ReleaseOnTable  wait while it is laid on the tray and the tweezers open
// and back to PickMove. TweezersOperation::DoLogic evaluates the current state once per frame
// and, when the state says it is finished, switches: old Exit(), old Dispose(), new Enter().
// A new object is made at every switch; none is reused. The idle hint asks the current state
// where to point (PickMove: the first body left; MoveToTable: the tray's next point).
//
// The pull counts frames, not seconds: each frame in which the tweezers stand at least
// pullDistance from the grab point adds pillDeltaProgress; frames nearer only pause it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <optional>

class TweezersOperation;
class TweezersTable;

namespace Tweezers {

// One step. Every hook but the two that decide does nothing unless the step needs it.
class IState {
 public:
  explicit IState(TweezersOperation& tweezersOperation) : _tweezersOperation(&tweezersOperation) {}
  virtual ~IState() = default;
  [[nodiscard]] virtual bool CheckSwitchState() = 0;
  virtual void Dispose() {}
  virtual void Evaluate() {}
  virtual void Enter() {}
  // Leave actions; returns the next state.
  virtual std::shared_ptr<IState> Exit() = 0;
  // Where the idle hint points during this step; none: no hint in this step.
  [[nodiscard]] virtual std::optional<Engine::Vec3> HintSpot() const { return std::nullopt; }

 protected:
  TweezersOperation* const _tweezersOperation;
};

// A step in which the tweezers follow the finger until something is found under them.
class FollowState : public IState {
 public:
  using IState::IState;
  void Evaluate() override;
};

class PickMove : public FollowState {
 public:
  using FollowState::FollowState;
  bool CheckSwitchState() override;
  std::shared_ptr<IState> Exit() override;
  // The first body still to be removed.
  [[nodiscard]] std::optional<Engine::Vec3> HintSpot() const override;
};

class Grab : public IState, public std::enable_shared_from_this<Grab> {
 public:
  using IState::IState;
  bool CheckSwitchState() override { return _progress >= 1; }
  void Enter() override;
  std::shared_ptr<IState> Exit() override;

  [[nodiscard]] float Progress() const { return _progress; }
  // Called by the dip when the tweezers start closing.
  void FinishDip() { _progress = 1; }
  [[nodiscard]] const Engine::Vec3& TargetPosition() const { return _targetPosition; }

 private:
  float _progress = 0;
  Engine::Vec3 _targetPosition{0};
};

class PullState : public IState {
 public:
  explicit PullState(TweezersOperation& tweezersOperation);
  bool CheckSwitchState() override { return _progress >= 1; }
  void Dispose() override;
  void Evaluate() override;
  void Enter() override;
  std::shared_ptr<IState> Exit() override;

  [[nodiscard]] float Progress() const { return _progress; }
  // Whether the tweezers stand at least the pull distance from the grab point.
  [[nodiscard]] bool IsMaxPull() const;

 private:
  float _progress = 0;
  float _delta = 0.1f;
  Engine::Vec3 _startPosition{0};
  float _maxDist = 0.1f;
  Engine::Ref<Engine::Transform> _tweezer;
  Engine::Vec3 _position{0};
};

class MoveToTable : public FollowState {
 public:
  using FollowState::FollowState;
  bool CheckSwitchState() override;
  std::shared_ptr<IState> Exit() override;
  // The tray's next free point.
  [[nodiscard]] std::optional<Engine::Vec3> HintSpot() const override;

 private:
  Engine::Ref<TweezersTable> _table;
  bool _dropped = false;
};

class ReleaseOnTable : public IState {
 public:
  ReleaseOnTable(TweezersOperation& tweezersOperation, float moveDuration)
      : IState(tweezersOperation), _moveDuration(moveDuration) {}
  bool CheckSwitchState() override { return _moveDuration <= _time; }
  void Evaluate() override;
  void Enter() override { _time = 0; }
  std::shared_ptr<IState> Exit() override;

  [[nodiscard]] float MoveDuration() const { return _moveDuration; }

 private:
  const float _moveDuration;
  float _time = 0;
};

}  // namespace Tweezers
