#pragma once
// Takes the target to the pose of one of two reference transforms: world position, world Euler
// angles (the full numeric difference, so more than a turn is possible) and local scale, as three
// plays sharing the authored timing. Every Execute runs all three; _needMove, _needRotate and
// _needScale choose only what ResetValue copies. Completion comes from the move alone (the three
// end together).

#include "engine/core/Ref.h"
#include "game/toolkit/tweens/AbstractTween.h"

namespace DarirUreDuvideder::Tweens {

class TransformTween : public AbstractTween {
 public:
  ~TransformTween() override;

  void SetValue(Engine::Transform& value, bool isStart) { (isStart ? _start : _end) = value; }

  void Execute(bool straight) override;
  void Stop() override;
  void Kill() override;
  void Pause() override;
  void ResetValue(bool straight) override;

  static void Describe(Engine::TypeBuilder<TransformTween>& t);

 protected:
  void OnCompleted() override;
  [[nodiscard]] bool CanExecute() const override;
  // The move play; the rotation and scale plays are started next to it by Execute.
  [[nodiscard]] Engine::TweenHandle CreateTween(bool straight) override;

 private:
  // The end or the start pose, or null (logged) when it is unset or destroyed.
  [[nodiscard]] Engine::Transform* Pose(bool end, const char* action) const;

  bool _needMove = false;
  bool _needRotate = false;
  bool _needScale = false;
  Engine::Ref<Engine::Transform> _start;
  Engine::Ref<Engine::Transform> _end;
  Engine::TweenHandle _rotationTween;
  Engine::TweenHandle _scaleTween;
};

}  // namespace DarirUreDuvideder::Tweens
