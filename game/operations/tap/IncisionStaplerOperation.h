#pragma once
// Closes an incision with staples: one step per staple position (_clamps, in stapling order; each
// entry is also the staple object shown there, authored inactive).
//
// For each accepted tap the stapler glides down to the step's staple position over _moveDown
// seconds, plays its stapling clip and reveals the staple there, waits _await seconds and glides
// back to the spawn point over _moveUp seconds, while the step's delay and clip slice run as in
// every tap operation. The staple is the one of the step's own index, taken when the step
// starts, so a move down that outlasts the delay still staples the right position. A step whose
// move down has not ended when the next step starts or the operation completes has its staple
// put in at once, so every counted step leaves its staple.
//
// Without a clip of its own the operation borrows the incision clip of the level's first
// completed ScalpelOperation and plays it forwards, step by step, closing what the scalpel
// opened. A level cut with another kind of scalpel has no clip to borrow: the stapling then plays
// no clip and completes all the same.
//
// The hint shows at the next staple position; once no staple position is left (the last step is
// playing) it does not show. An instrument that is not a Stapler is reported once at start and
// only moved, never played. The glides are tweens of the instrument: they die with it, and the
// operation kills them when it completes or is destroyed.

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/operations/tap/Stapler.h"
#include "game/operations/tap/TapOperation.h"

#include <vector>

class IncisionStaplerOperation : public TapOperation {
 public:
  IncisionStaplerOperation();

  void StartOperation() override;

  [[nodiscard]] const std::vector<Engine::Ref<Engine::Transform>>& Clamps() const { return _clamps; }
  [[nodiscard]] Stapler* CurrentStapler() const { return _stapler.Get(); }
  // The next staple position, none once every position has its step.
  [[nodiscard]] std::optional<Engine::Vec3> TapPoint() const override;

  static void Describe(Engine::TypeBuilder<IncisionStaplerOperation>& t);

 protected:
  void CompleteOperation() override;
  void OnDestroy() override;
  [[nodiscard]] int _stepsCount() const override {
    return static_cast<int>(_clamps.size());
  }  // NOLINT(readability-identifier-naming)
  void DoBeforeCoroutine() override;

  std::vector<Engine::Ref<Engine::Transform>> _clamps;
  float _moveDown = 0.3f;
  float _moveUp = 0.3f;
  float _await = 0.3f;
  Engine::Ref<Stapler> _stapler;

 private:
  // Copies the clip of the first completed ScalpelOperation of the level, if there is one.
  void BorrowIncisionClip();
  // Ends a glide down still under way as if it had arrived, and drops the glide up.
  void FinishPendingStaple();
  void PutStaple(int index);
  [[nodiscard]] Engine::Transform* StapleAt(int index) const;

  Engine::TweenHandle _moveDownTween;
  Engine::TweenHandle _moveUpTween;
};
