#pragma once
// The incision stapler's instrument: plays its stapling clip (and its click) each time it puts a
// staple in.

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "game/operations/Instrument.h"

#include <memory>
#include <string>

class Stapler : public Instrument {
 public:
  // Plays _animationName of _anim from its start, and the staple sound when sound is on. Either
  // may be left unauthored.
  void Play();

  static void Describe(Engine::TypeBuilder<Stapler>& t);

 private:
  Engine::Ref<Engine::Animation> _anim;
  std::string _animationName;
  std::shared_ptr<Engine::AudioClip> _stapleSound;
  float _stapleVolume = 1;
};
