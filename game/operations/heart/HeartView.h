#pragma once
// The heart monitor's trace, inside the monitor window's content. The monitor sweeps: every time
// _maskTween completes one sweep, both tweens play again and the trace chosen for the next sweep
// (ShowRhythm, or the operation's choice through NextView) is shown. A sweep with the heartbeat
// trace carries a double light haptic pulse, 400 ms and 500 ms into it, with the beep on the
// first; the first flat sweep after a beating one plays the flat-line tone. Sounds go through the
// sound player the container binds (AudioManager: the scene's, so the sound switch applies);
// without one the monitor is silent.

#include "engine/audio/AudioClip.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Tasks.h"
#include "game/device/AudioManager.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <memory>

namespace Engine::Ui {
class Image;
}
namespace Engine::Di {
class Container;
}

class HeartView : public Engine::Component {
 public:
  static constexpr double FIRST_BEAT_DELAY = 0.4;
  static constexpr double SECOND_BEAT_DELAY = 0.1;

  void Construct(Engine::Di::Container& container);
  // The sound player to play through (null: silent).
  [[nodiscard]] AudioManager* SoundPlayer() const { return _audio.Get(); }

  // Plays the sweep and the trace's tween from their start.
  void StartAnimation();
  // Rewinds and pauses the sweep (nothing when no sweep runs).
  void Stop();
  // Chooses the heartbeat trace (true) or the flat one for the next sweep.
  void ShowRhythm(bool isShowing);
  // The end of one sweep: the next trace shown, its beat started, both tweens played again.
  void ResetTween();
  // Cuts the running sweep short and starts a new one with the heartbeat (true) or flat trace at
  // once (the monitor jumping back to rhythm after a shock).
  void ShowNow(bool beating);

  [[nodiscard]] bool IsActiveTraceNext() const { return _nextView != nullptr && _nextView == _active; }
  // The trace the view shows now (null before it was created or without an image).
  [[nodiscard]] std::shared_ptr<Engine::Sprite> ShownTrace() const;
  [[nodiscard]] const std::shared_ptr<Engine::Sprite>& ActiveTrace() const { return _active; }
  [[nodiscard]] const std::shared_ptr<Engine::Sprite>& InactiveTrace() const { return _inactive; }
  [[nodiscard]] DarirUreDuvideder::Tweens::AbstractTween* MaskTween() const { return _maskTween.Get(); }

  static void Describe(Engine::TypeBuilder<HeartView>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Engine::FrameTask HeartBeat();
  void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip) const;

  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _maskTween;
  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _cardioTween;
  Engine::Ref<Engine::Ui::Image> _view;
  Engine::Ref<AudioManager> _audio;
  std::shared_ptr<Engine::Sprite> _inactive;
  std::shared_ptr<Engine::Sprite> _active;
  std::shared_ptr<Engine::AudioClip> _beepSound;
  std::shared_ptr<Engine::AudioClip> _flatSound;
  float _soundVolume = 0.6f;
  std::shared_ptr<Engine::Sprite> _nextView;
  bool _wasBeating = false;
  Engine::TaskHandle _heartBeat;
};
