#pragma once
// A scene component that plays one-shot sounds through the runtime's Audio service, scaled by
// its own volume (the way a sound player object in a scene is authored).

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
 public:
  // Plays `clip` once at `volume` × Volume (both clamped to [0, 1]) and `pitch` (see Audio.h);
  // overlaps other sounds.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1, float pitch = 1);

  // Authored: this source's volume, [0, 1].
  float Volume = 1;

  static void Describe(auto& t) { t.Field("Volume", &AudioSource::Volume); }
};

}  // namespace Engine
