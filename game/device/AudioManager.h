#pragma once
// The game scene's sound player. It applies the saved sound switch to the master volume on its
// first frame and whenever the settings switch changes it, and plays one-shot effects through its
// scene-authored source, but only while the saved switch is on: with sound off nothing is started
// even if something else raised the master volume. The scene's container hands it out to the
// components that make sounds (see AudioManagerInstaller.h).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

// A clip with the volume it plays at, as authored on the sound player.
class AudioClipVolumePair {
 public:
  std::shared_ptr<Engine::AudioClip> Clip;
  float Volume = 1;

  static void Describe(Engine::TypeBuilder<AudioClipVolumePair>& t);
};

class AudioManager : public Engine::Component {
 public:
  static void Describe(Engine::TypeBuilder<AudioManager>& t);

  // Master volume 1 when `on`, else 0. With `needSave` the switch is also stored in the save
  // record and the record written.
  void SetVolume(bool on, bool needSave);
  // Plays `clip` once at `volume` over whatever already plays, when sound is on and there is a
  // clip; otherwise nothing.
  void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume);
  // The button tap.
  void Tap();
  // The bubble of an item meeting an inventory slot.
  void Bubble();

 protected:
  void OnStart() override;

  Engine::Ref<Engine::AudioSource> _source;
  AudioClipVolumePair _tapSound;
  AudioClipVolumePair _bubbleSound;
};
