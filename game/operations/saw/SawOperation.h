#pragma once
// Sawing through bone or a cast: the player drags back and forth, and every drag event in an
// accepted direction adds the current frame's duration (scaled game time) to the sawing time; the
// drag's length does not count, and a finger held still adds nothing. While the finger is down the
// saw glides between the two stroke points, one stroke per second of sawing time (at 0 s on the
// start point, at 1 s on the end point, at 2 s back on the start point); lifting the finger sends
// it home to the spawn point. Once the sawing time reaches _duration, further drags are ignored,
// the completion clip plays, the saw heads home, and the operation completes _delayAfterComplete
// seconds of game time later.
//
// The idle hint (IdleHint) saws: the hand goes back and forth between the stroke points at
// _handSpeed strokes per second. Pressing, lifting and every accepted drag are the activity; the
// hint stops once the sawing is done.
//
// Progress is the sawing time over _duration. A _duration of 0 or less has nothing to divide by:
// the progress is 0 until the first accepted drag, which completes the sawing (progress 1 from
// then on).

#include "engine/anim/Animation.h"
#include "game/operations/Operation.h"

#include <string>
#include <vector>

class SawOperation : public Operation {
 public:
  // How long the saw's rasp runs on after the last accepted drag (a finger pausing mid-stroke).
  static constexpr float SAW_SOUND_GRACE = 0.15f;

  SawOperation();
  [[nodiscard]] float Progress() const override;
  // A few strokes back and forth.
  [[nodiscard]] float KindParSeconds() const override { return 10; }
  void StartOperation() override;

  [[nodiscard]] const std::vector<InputType>& InputTypes() const { return _inputTypes; }
  // Accumulated sawing time in seconds.
  [[nodiscard]] float SawingTime() const { return _time; }
  [[nodiscard]] float Duration() const { return _duration; }
  // True from the drag that reached the duration on.
  [[nodiscard]] bool IsCompleting() const { return _completed; }
  [[nodiscard]] Engine::Vec3 StartPosition() const;
  [[nodiscard]] Engine::Vec3 EndPosition() const;
  // Where on the stroke the saw is after `time` seconds of sawing (the ping-pong of the two points).
  [[nodiscard]] Engine::Vec3 StrokePoint(float time) const;
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }

  static void Describe(Engine::TypeBuilder<SawOperation>& t);

 protected:
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDrag(InputType type, float delta) override;
  void DoLogic() override;

  void SetTargetPositionByProgress();

  Engine::Ref<Engine::Transform> _startPoint;
  Engine::Ref<Engine::Transform> _endPoint;
  Engine::Ref<Engine::Animation> _anim;
  std::string _animationName;
  float _duration = 3;
  float _delayAfterComplete = 1;
  std::vector<InputType> _inputTypes;
  IdleHint _hint{3, 1.2f};
  float _time = 0;
  float _lastSawing = -1;  // unscaled time of the last accepted drag
  bool _completed = false;

 private:
  Engine::FrameTask CompleteCoroutine();
  Engine::TaskHandle _completeCoroutine;
};
