#pragma once
// Guiding a catheter along a vessel: a swipe operation whose instrument is not moved by the finger
// but rides a paused, linear, one-second move tween from the path's start to its end, scrubbed to
// the progress on every logic frame (so lifting the finger leaves the catheter where it is on the
// path). A guide line covers the part of the path still ahead, and the idle hint hand of a
// HintedSwipeOperation sweeps the path.
//
// The completing drag does not end the operation at once: it stops the hint and the real
// completion follows 0.5 s of game time later. Logic frames and pointer events go on meanwhile,
// and further completing drags are ignored. At that completion the tween is killed (it would
// otherwise keep pointing at the destroyed catheter) and the hint is stopped once more, so nothing
// started during the wait is left over the finished vessel; the guide line stays, shrunk to the
// end point.
//
// The spawned instrument should be a Catheter. Another instrument is reported and still rides the
// path; without any instrument there is nothing to slide and the operation plays without one.

#include "engine/render/LineRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "game/operations/catheter/Catheter.h"
#include "game/operations/stroke/HintedSwipeOperation.h"

class CatheterOperation : public HintedSwipeOperation {
 public:
  void StartOperation() override;

  // True from the completing drag on (the 0.5 s wait included).
  [[nodiscard]] bool IsCompleting() const { return !_disableCoroutine.IsEmpty(); }
  [[nodiscard]] Engine::LineRenderer* Line() const { return _line.Get(); }
  [[nodiscard]] Catheter* CurrentCatheter() const { return _catheter.Get(); }
  [[nodiscard]] const Engine::TweenHandle& Tween() const { return _tween; }

  // Seconds of game time between the completing drag and the completion.
  static constexpr float COMPLETE_DELAY = 0.5f;

  static void Describe(Engine::TypeBuilder<CatheterOperation>& t);

 protected:
  void OnDestroy() override;
  void CompleteOperation() override;
  void SetAnimationTime(float progress) override;
  void PlayAnimOnStartOperation() override {}

  void UpdateLine();

  Engine::Ref<Engine::LineRenderer> _line;
  float _lineSpeed = 2;
  float _lineOffsetY = 0.11f;
  Engine::TaskHandle _disableCoroutine;
  float _lineTextureOffset = 0;
  Engine::TweenHandle _tween;
  Engine::Ref<Catheter> _catheter;

 private:
  Engine::FrameTask AwaitStop();
};
