#pragma once
// A handle to one running tween. Handles are generation-checked ids into the tween manager's pool:
// once the tween completes or is killed (or its manager is gone) every operation on the handle is
// ignored and every query answers "not active", even after the pool slot has been reused. Copy
// handles freely; they own nothing.

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <functional>

namespace Engine {

class TweenManager;

class TweenHandle {
 public:
  TweenHandle() = default;

  // --- settings (chainable; meant to be set right after creation) ------------------------------
  TweenHandle& SetEase(Ease ease);
  // `count` loops of the duration each; -1 loops endlessly (the tween never completes). 0 counts
  // as 1; other negative counts are rejected (logged) and the previous setting is kept.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // Seconds to wait before the tween starts; negative or non-finite values are rejected (logged).
  TweenHandle& SetDelay(float seconds);
  // True: runs on real time (the clock's unscaled frame time), so it goes on at time scale 0.
  TweenHandle& SetIgnoreTimeScale(bool ignore);
  // Called once, after the last loop (never for endless loops, never on Kill or target loss).
  TweenHandle& OnComplete(std::function<void()> callback);
  // Path tweens: turn the target along the path in the space of its PathMode.
  TweenHandle& SetOrientToPath(bool orient);

  // --- control ---------------------------------------------------------------------------------
  void Play() const;
  void Pause() const;
  // Back to the beginning, delay included, and paused; the target gets back the start value.
  void Rewind() const;
  // Stops the tween where it is, without completing it (no callback). The handle goes inert.
  void Kill() const;
  // Moves the tween to `seconds` into its loops (delay skipped) and applies the value there. Does
  // not play a paused tween unless `andPlay`; never completes it (a played tween at its end
  // completes on its next update). Times are clamped to [0, the whole duration].
  void Goto(float seconds, bool andPlay = false) const;
  // Jumps to the end of the last loop, applies it and completes (callback included). Ignored for
  // endless loops.
  void Complete() const;

  // --- queries ---------------------------------------------------------------------------------
  // Alive and not paused; a tween waiting out its delay counts as playing.
  [[nodiscard]] bool IsPlaying() const;
  // Neither completed nor killed, and its target is alive.
  [[nodiscard]] bool IsActive() const;
  // Seconds played into the loops (the delay not included); 0 when inactive.
  [[nodiscard]] float Elapsed() const;
  // Seconds of one loop; 0 when inactive.
  [[nodiscard]] float Duration() const;
  // Never pointed at a tween (distinct from "pointed at one that has ended").
  [[nodiscard]] bool IsEmpty() const { return _manager.IsEmpty(); }

  bool operator==(const TweenHandle& other) const {
    return _manager == other._manager && _index == other._index && _generation == other._generation;
  }

 private:
  friend class TweenManager;
  TweenHandle(TweenManager& manager, std::uint32_t index, std::uint32_t generation);

  Ref<TweenManager> _manager;
  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;
};

}  // namespace Engine
