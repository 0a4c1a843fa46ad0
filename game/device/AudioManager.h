#pragma once
// The game scene's sound player. It applies the saved sound switch to the master volume on its
// first frame and whenever the settings switch changes it, and plays one-shot effects through its
// scene-authored source, but only while the saved switch is on: with sound off nothing is started
// even if something else raised the master volume. The scene's container hands it out to the
// components that make sounds (see AudioManagerInstaller.h); instruments play through it too.
//
// Music: _music plays looped on the music channel from the first frame while sound is on, and is
// held (not restarted) while sound is off; the game's pause holds it as well (Audio::Pause). While
// a tool sound or a moment's sting plays (PlayDucking, StartToolLoop), the music dips to
// _duckedVolume of its own volume within a few frames and comes back over _duckRelease seconds
// once the last such sound has ended. The music stops when the sound player goes.
//
// Merge pops rise with the tier of the item a merge makes: the bubble plays _popSemitones higher
// for every tier above the second (the first merge makes a tier-2 item and pops as recorded).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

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

  // Master volume 1 when `on`, else 0, and the music let go or held. With `needSave` the switch
  // is also stored in the save record and the record written.
  void SetVolume(bool on, bool needSave);
  // Plays `clip` once at `volume` and `pitch` over whatever already plays, when sound is on and
  // there is a clip; otherwise nothing.
  void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float pitch = 1);
  // The same for a tool's sound or a moment's sting: the music dips while it plays.
  void PlayDucking(const AudioClipVolumePair& sound, float pitch = 1);
  // A looped tool sound (the saw's rasp) with the music dipped until it stops; the id to stop it
  // with, 0 when nothing started (sound off, no clip).
  std::uint32_t StartToolLoop(const AudioClipVolumePair& sound);
  void StopToolLoop(std::uint32_t id);
  // The button tap.
  void Tap();
  // The bubble of an item meeting an inventory slot.
  void Bubble();
  // The pop of a merge that made an item of `tier` (1 for a chain's first item).
  void MergePop(int tier);
  // The pitch of that pop: 1 up to tier 2, then _popSemitones higher for every tier.
  [[nodiscard]] float MergePopPitch(int tier) const;

  // The share of the music's own volume it plays at now (1, or less while dipped).
  [[nodiscard]] float MusicLevel() const { return _musicLevel; }
  [[nodiscard]] bool Ducking() const;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  Engine::Ref<Engine::AudioSource> _source;
  AudioClipVolumePair _tapSound;
  AudioClipVolumePair _bubbleSound;
  AudioClipVolumePair _music;
  float _duckedVolume = 0.4f;
  float _duckRelease = 0.4f;
  float _popSemitones = 2;

 private:
  void ApplyMusicLevel();

  float _musicLevel = 1;
  float _duckUntil = -1;  // unscaled time the last dipping one-shot ends
  std::vector<std::uint32_t> _toolLoops;
  bool _musicStarted = false;
};
