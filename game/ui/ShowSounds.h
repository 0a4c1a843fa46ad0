#pragma once
// Sounds of a window or panel being shown: _sound once when it activates (the win window's
// fanfare), then _tickSound _ticks times, _tickInterval seconds apart, from _tickDelay seconds
// after (the coins dropping onto the reward). Real time, so a slowed or paused game does not
// stretch them; deactivating stops the ticks still to come. Played through the scene's sound
// player (AudioManager, from the scene's container) with the music dipped; silent without one.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/device/AudioManager.h"

namespace Engine::Di {
class Container;
}

class ShowSounds : public Engine::Component {
 public:
  void Construct(Engine::Di::Container& container);
  void SetSoundPlayer(AudioManager* audio) { _audio = audio; }
  // Ticks played since the last activation.
  [[nodiscard]] int TicksPlayed() const { return _ticksPlayed; }

  static void Describe(Engine::TypeBuilder<ShowSounds>& t);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdate() override;

 private:
  AudioClipVolumePair _sound;
  AudioClipVolumePair _tickSound;
  int _ticks = 0;
  float _tickDelay = 0.4f;
  float _tickInterval = 0.08f;

  Engine::Ref<AudioManager> _audio;
  float _shownAt = 0;
  int _ticksPlayed = 0;
  bool _ticking = false;
};
