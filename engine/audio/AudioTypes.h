#pragma once
// Registers the audio module's authored types: AudioClip (read from .wav and .ogg files by the
// asset cache) and the AudioSource component.

namespace Engine {
class TypeRegistry;
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace Engine
