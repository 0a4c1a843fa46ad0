#pragma once
// IdleHint: the hint hand an operation shows while the player does nothing.
//
// The hand falls due once more than the inactivity duration (seconds of game time) has passed
// since the last activity (Touch; the clock starts at 0, the game's start), and shows at the next
// Update. It stays until the next Touch or Hide. Where it shows is chosen once by the operation:
//   - where the hand is authored (the default);
//   - at a point asked for when it falls due (PointAt); no point, no hint (nothing left to show);
//   - along a path (Sweep): from its start to its end at the hand speed (path fractions per
//     second), a rest of SWEEP_REST seconds at the end, a jump back, and again; or (PingPong) to
//     the end and back without a rest, as a saw goes. A trail behind the hand, when given, is
//     wiped at every jump back and every hide, so it never shows an old pass.
// The hand's object is shown and hidden; a pointing or sweeping hint also moves it. Hide parks a
// sweeping hand at its path's start.
//
// The holder calls Update once per frame while its hint may show (its logic frames, mostly),
// Touch on the player's activity (what counts is the holder's choice) and Hide where its step
// ends or must not be hinted yet. Without a hand nothing shows and IsShowing stays false.
//
// Authored on the holder under "_hand", "_inactivityDuration" and, for a moving hint,
// "_handSpeed" (Describe).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

#include <functional>
#include <optional>

class IdleHint {
 public:
  // Seconds a sweeping hand rests at the end of its path before it jumps back.
  static constexpr float SWEEP_REST = 1;
  // Seconds a press carried over from before the step may stay down without counting.
  static constexpr float CARRIED_PRESS_GRACE = 0.3f;

  enum class Motion { Sweep, PingPong };

  // A world point to show the hand at when the hint falls due, or none for no hint.
  using Spot = std::function<std::optional<Engine::Vec3>()>;
  // The world point at a fraction (0 start, 1 end) of a path.
  using Path = std::function<Engine::Vec3(float)>;

  explicit IdleHint(float inactivityDuration = 3, float handSpeed = 0.4f)
      : _inactivityDuration(inactivityDuration), _handSpeed(handSpeed) {}

  // The hand shows at the point `spot` gives when it falls due (none: no hint then).
  void PointAt(Spot spot);
  // The hand moves along `path` while it shows.
  void Sweep(Path path, Motion motion = Motion::Sweep);
  // The trail drawn behind a moving hand, wiped whenever the hand jumps or hides.
  void SetTrail(Engine::Ref<Engine::TrailRenderer> trail) { _trail = std::move(trail); }

  // Shows the hand when due and moves a sweeping one; once per frame.
  void Update();
  // The player did something: the idle clock restarts now and the hand hides.
  void Touch();
  // Whether a pointer is held this frame, for holders to whom holding is the activity: a held
  // pointer touches, except the press already held at the first call (the tap on the button that
  // started the operation) for its first CARRIED_PRESS_GRACE seconds; held longer, it is the
  // player's (a finger dragged on from the button).
  void Hold(bool held);
  // Hides the hand (a sweeping one parked at its start, the trail wiped); the idle clock stays.
  void Hide();
  // Shows the hint at once, as if the player had been idle long enough (a prompt pointing at
  // the next useful move). True when the hand shows (it may have nothing to point at, or no hand).
  bool ShowNow();

  [[nodiscard]] bool IsShowing() const { return _showing; }
  // Game-clock seconds of the last activity (0 until the first).
  [[nodiscard]] float LastActivityTime() const { return _lastActivityTime; }
  [[nodiscard]] Engine::Transform* Hand() const { return _hand.Get(); }
  [[nodiscard]] float InactivityDuration() const { return _inactivityDuration; }
  [[nodiscard]] float HandSpeed() const { return _handSpeed; }

  // Authors the hint held in `hint` on the holder under the shared names; a moving hint also
  // takes "_handSpeed".
  template <class Holder>
  static void Describe(Engine::TypeBuilder<Holder>& t, IdleHint Holder::*hint, bool moving) {
    t.Field("_hand", hint, &IdleHint::_hand).Field("_inactivityDuration", hint, &IdleHint::_inactivityDuration);
    if (moving) t.Field("_handSpeed", hint, &IdleHint::_handSpeed);
  }

 private:
  void Show();
  void Move(float deltaTime);
  void Place(const Engine::Vec3& position);

  Engine::Ref<Engine::Transform> _hand;
  float _inactivityDuration;
  float _handSpeed;
  Spot _spot;
  Path _path;
  Motion _motion = Motion::Sweep;
  Engine::Ref<Engine::TrailRenderer> _trail;
  float _lastActivityTime = 0;
  bool _showing = false;
  bool _carriedPress = true;  // a press held since before the first Hold
  float _carriedSince = -1;   // game time the carried press was first seen (-1: not yet)
  float _along = 0;           // path fraction travelled in this pass (0..2 for a ping-pong)
  float _rest = 0;            // seconds of rest left at the end of a sweep
};
