#pragma once
// Marker of instrument objects: every instrument template's root carries an Instrument (or a
// kind's own instrument type derived from it).
//
// An instrument also has a voice: the sounds it makes go through the scene's sound player
// (AudioManager, taken from the scene's container when it binds one), which honours the sound switch and dips the music
// under them. _voice is its working sound (a slice, a slide, a pull, a hum), played by Voice() again and again while
// the work goes on; _loop is a sound that runs for as long as the work does (StartLoop ..
// StopLoop, stopped also when the instrument goes away). Without a sound player (a sandbox or a
// bare test scene) or with a sound left unauthored the instrument is silent.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/device/AudioManager.h"

#include <cstdint>

namespace Engine::Di {
class Container;
}

class Instrument : public Engine::Component {
 public:
  void Construct(Engine::Di::Container& container);
  // The sound player to play through (null: silent).
  void SetSoundPlayer(AudioManager* audio) { _audio = audio; }

  // Plays `sound` once at `pitch`, the music dipped under it.
  void PlaySound(const AudioClipVolumePair& sound, float pitch = 1) const;
  // Plays the voice at `pitch` unless the last one still sounds, so a voice asked for every
  // frame of a stroke sounds as one run whose pitch follows the latest ask.
  void Voice(float pitch = 1);
  // The working loop: starting it again while it runs, or stopping it while it does not, does nothing.
  void StartLoop();
  void StopLoop();
  [[nodiscard]] bool LoopRuns() const { return _loopId != 0; }
  [[nodiscard]] AudioManager* SoundPlayer() const { return _audio.Get(); }

  static void Describe(Engine::TypeBuilder<Instrument>& t);

 protected:
  void OnDeactivate() override;
  void OnDestroy() override;

  AudioClipVolumePair _voice;
  AudioClipVolumePair _loop;

 private:
  Engine::Ref<AudioManager> _audio;
  float _voiceUntil = -1;
  std::uint32_t _loopId = 0;
};
