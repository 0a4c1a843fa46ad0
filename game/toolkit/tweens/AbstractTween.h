#pragma once
// Scene-configured tweens: small components that each animate one property of an object between
// two authored values (position, anchored position, alpha, rotation, scale, a path, a punch, a
// whole pose). Designers place them on objects and templates; game code holds them as
// AbstractTween and only uses this contract:
//
//   tween->onComplete.Add([this] { ... });   // per instance, raised once per completed play
//   tween->Execute(true);                     // play from the start value to the end value
//   tween->Execute(false);                    // play from the end value back to the start value
//   tween->ResetValue(true);                  // snap to the start value (false: the end value)
//
// One play is one tween of the engine's tween library (engine/tween), built by Execute from the
// authored duration, delay, easing, loops and time base, and kept as the current tween until it
// completes. An accepted Execute first rewinds the tween it supersedes (the target jumps back to
// where that one began) and kills it, then snaps to the start value when
// _overrideValueOnExecute, raises onStart and starts the new one. With _canBeInterrupted false an
// Execute while a play runs (its delay included) is refused silently. Completion always comes from
// a later tween update, never from inside Execute, even for a zero duration.
//
// A tween needs the part it animates (a RectTransform; a Graphic or a CanvasGroup): without it
// every Execute and ResetValue logs a configuration error and changes nothing.
//
// onStart and onComplete belong to each component (never shared); to replace the handlers of
// onComplete, Reset() it and Add the new one (assigning a Callback copies nothing).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace Engine {
class Transform;
}

namespace DarirUreDuvideder::Tweens {

class AbstractTween : public Engine::Component {
 public:
  AbstractTween() = default;
  // Kills the current play, so no tween outlives the component that configured it.
  ~AbstractTween() override;

  // Raised by every accepted Execute, after the reset and before the new tween starts.
  Engine::Callback<> onStart;  // NOLINT(readability-identifier-naming): the game's event names
  // Raised when a play completes, after all its loops (never for endless loops, Stop or Kill).
  Engine::Callback<> onComplete;  // NOLINT(readability-identifier-naming)

  // True before the first play and after each completed one; false while a play runs or after it
  // was stopped or killed.
  [[nodiscard]] bool IsCompleted() const { return _isCompleted; }
  // Seconds of one loop.
  [[nodiscard]] float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  // The authored target while it is alive, otherwise this component's own transform.
  [[nodiscard]] Engine::Transform& Target() const;
  // The current play (may have ended: the handle then ignores every call).
  [[nodiscard]] Engine::TweenHandle Tween() const { return _currTween; }

  // Plays forwards (start to end value, `straight` true) or backwards; see the header comment.
  virtual void Execute(bool straight);
  // Rewinds the current play to its beginning, delay included, and pauses it (the handle stays).
  virtual void Stop();
  // Stops the current play where it is, without completing it.
  virtual void Kill();
  virtual void Pause();
  // Snaps the property to the start value (true) or the end value (false), without animation.
  virtual void ResetValue(bool straight) = 0;

  static void Describe(Engine::TypeBuilder<AbstractTween>& t);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDestroy() override;

  // Clears the current play, marks the tween completed and raises onComplete.
  virtual void OnCompleted();
  // False only while a play runs (its delay included) and the tween may not be interrupted.
  [[nodiscard]] virtual bool CanExecute() const;
  // Whether the object carries what this tween animates; logs a configuration error when not.
  // Execute and ResetValue do nothing when it answers false.
  [[nodiscard]] virtual bool HasAnimatedPart() const { return true; }
  // The library tween of one play towards the end value (`straight`) or the start value.
  [[nodiscard]] virtual Engine::TweenHandle CreateTween(bool straight) = 0;

  // The shared first part of Execute: the superseded play rewound and killed, IsCompleted
  // cleared, the optional reset, onStart.
  void BeginExecute(bool straight);
  // Applies the authored easing, loops, time base and delay, and (when `reportCompletion`) routes
  // the tween's completion to OnCompleted.
  Engine::TweenHandle& Configure(Engine::TweenHandle& tween, bool reportCompletion = true);

  bool _ignoreTimeScale = false;
  float _duration = 0;
  float _delay = 0;
  Engine::Ease _easeType = Engine::Ease::Linear;
  bool _canBeInterrupted = true;
  bool _executeOnEnable = false;
  bool _overrideValueOnAwake = true;
  bool _overrideValueOnExecute = true;
  Engine::LoopType _loopType = Engine::LoopType::Incremental;
  int _loopCount = 1;  // -1 loops endlessly
  Engine::Ref<Engine::Transform> _target;
  Engine::TweenHandle _currTween;

 private:
  bool _isCompleted = true;
};

}  // namespace DarirUreDuvideder::Tweens
