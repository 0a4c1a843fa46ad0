#pragma once
// The stapler instrument: plays its stapling clip each time it puts a staple or a clamp in.
//
// Used by the staplers of incisions and of the holes the tweezers leave. The clip is authored on
// the instrument's template; without one Play() does nothing (logged once per instrument). Each
// staple also plays a short sound through the instrument's audio source, when one is authored.

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/operations/Instrument.h"
#include "game/ui/AudioManager.h"

#include <string>

class Stapler : public Instrument {
 public:
  // Plays the stapling clip from its start.
  void Play();

  [[nodiscard]] Engine::Animation* Anim() const { return _anim.Get(); }
  [[nodiscard]] const std::string& AnimationName() const { return _animationName; }
  void SetAnimation(Engine::Animation* anim, std::string animationName) {
    _anim = Engine::Ref<Engine::Animation>(anim);
    _animationName = std::move(animationName);
  }

  static void Describe(Engine::TypeBuilder<Stapler>& t);

 private:
  Engine::Ref<Engine::Animation> _anim;
  std::string _animationName;
  Engine::Ref<Engine::AudioSource> _audio;
  AudioClipVolumePair _stapleSound;
  bool _warned = false;
};
