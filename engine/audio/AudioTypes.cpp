/*
 * Registers the audio types with the authoring registry, together with the loader that reads clip
 * files.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/authoring/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& registry) {
  // AudioSource is registered last, so finding it means an earlier call completed and this one can
  // be skipped.
  if (registry.Find<AudioSource>() != nullptr) return;
  registry.Register<AudioClip>("AudioClip")
      .LoadsFiles({"wav", "ogg"}, [](const AssetFileRequest& r) -> std::shared_ptr<Asset> {
        std::shared_ptr<AudioClip> clip = AudioClip::Load(r.FullPath);
        // Load stored the full path; the identity becomes the requested path and the name is kept.
        if (clip) clip->SetAssetIdentity(r.Path, clip->AssetName());
        return clip;
      });
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace Engine
