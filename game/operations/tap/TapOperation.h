#pragma once
// Operations done in a fixed number of steps, one step per accepted tap on the patient.
//
// A tap is accepted on pointer up when a ray from the camera through the pointer hits a collider
// of _layerMask (within 100 units). A tap accepted while a step runs is kept (as many as steps
// remain) and starts the next step in the first logic frame after the running one ends, so a
// player tapping at their own pace loses none. An accepted tap starts the step task: DoBeforeCoroutine(), a wait of
// _delayBeforeCoroutine seconds of game time, then the step is counted (Progress jumps by 1 / steps) and the clip
// _animationName of _anim advances by one step's share of its length (_stepDuration) over the following frames. Between
// steps DoLogic holds the clip still by writing its time every frame, so after the last step the whole clip has played
// once. The step that brings the count to the number of steps completes the operation; completion never comes from
// inside StartOperation.
//
// The idle hint (IdleHint, at the hand's authored place) counts every pointer up as activity and
// hides then and at completion; idle since the game began, it shows from the first logic pass.
//
// Without a clip (no _anim, or no state of that name) the steps have no clip slice: they count
// and complete all the same. With no steps at all the first accepted tap completes the operation
// after its delay, with Progress 1.

#include "engine/anim/Animation.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "game/operations/Operation.h"

#include <optional>
#include <string>

class TapOperation : public Operation {
 public:
  // Steps counted over the number of steps; 1 once the last step is counted (and for an
  // operation without steps once its tap counted).
  [[nodiscard]] float Progress() const override;
  // The wait before the taps and two seconds a tap.
  [[nodiscard]] float KindParSeconds() const override;
  void StartOperation() override;

  [[nodiscard]] int TapCounter() const { return _tapCounter; }
  [[nodiscard]] int StepsCount() const { return _stepsCount(); }
  // Clip seconds played so far, and the share of one step.
  [[nodiscard]] float CurrentTime() const { return _currTime; }
  [[nodiscard]] float StepDuration() const { return _stepDuration; }
  [[nodiscard]] bool IsStepRunning() const { return _tapCoroutine.IsRunning(); }
  // Taps kept for the steps after the running one.
  [[nodiscard]] int PendingTaps() const { return _pendingTaps; }
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }
  [[nodiscard]] Engine::Animation* Anim() const { return _anim.Get(); }
  [[nodiscard]] const std::string& AnimationName() const { return _animationName; }
  [[nodiscard]] Engine::LayerMask TapLayers() const { return _layerMask; }
  // Where a player taps for the next step (the world point the hint points at), if anywhere.
  [[nodiscard]] virtual std::optional<Engine::Vec3> TapPoint() const;

  static void Describe(Engine::TypeBuilder<TapOperation>& t);

 protected:
  void CompleteOperation() override;
  void OnPointerUp() override;
  void DoLogic() override;

  // The number of steps.
  [[nodiscard]] virtual int _stepsCount() const = 0;  // NOLINT(readability-identifier-naming)
  // Runs at the beginning of each accepted tap's step task.
  virtual void DoBeforeCoroutine() {}

  Engine::Ref<Engine::Animation> _anim;
  std::string _animationName;
  Engine::LayerMask _layerMask;
  float _delayBeforeCoroutine = 1.5f;
  IdleHint _hint;
  float _stepDuration = 0;
  float _currTime = 0;
  int _tapCounter = 0;
  int _pendingTaps = 0;
  Engine::TaskHandle _tapCoroutine;

 private:
  Engine::FrameTask ClampCoroutine();
  [[nodiscard]] Engine::AnimationState* ClipState() const;
};

// A tap operation with an authored number of steps.
class SimpleTapOperation : public TapOperation {
 public:
  static void Describe(Engine::TypeBuilder<SimpleTapOperation>& t);

 protected:
  [[nodiscard]] int _stepsCount() const override { return _tapsCount; }  // NOLINT(readability-identifier-naming)

  int _tapsCount = 4;
};
