/*
 * Hands a component's one-shots to the runtime's Audio service, which checks the clip, volume and
 * pitch.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
  // A non-finite authored Volume counts as 1.
  float own = std::isfinite(Volume) ? std::clamp(Volume, 0.0f, 1.0f) : 1.0f;
  GetRuntime().Service<Audio>().PlayOneShot(clip, volume * own, pitch);
}

}  // namespace Engine
