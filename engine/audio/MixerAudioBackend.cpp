#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/audio/MixerFunctions.inc"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace Engine {
namespace {

constexpr int MAX_CHANNELS = 64;

int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::atomic<int> g_openAttempts{0};

}  // namespace

int MixerAudioBackend::OpenAttempts() {
  return g_openAttempts.load();
}

void MixerAudioBackend::ReleaseThreadState() {
  SDL_TLSCleanup();
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  g_openAttempts.fetch_add(1);
  if (std::string error; !MixerLibrary::Load(error)) {
    Log::Warning("Audio: no sound library ({}); the game plays silently", error);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no sound ({}); the game plays silently", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning("Audio: no sound device ({}); the game plays silently", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // OGG is optional: WAV always works.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Info("Audio: OGG clips are not available ({})", Mix_GetError());
  Mix_AllocateChannels(16);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [key, cached] : _chunks) Mix_FreeChunk(cached.Chunk);
  _chunks.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  // Drop decoded copies of clips that are gone (and whose address may be reused).
  for (auto it = _chunks.begin(); it != _chunks.end();) {
    if (it->second.Clip.expired() && Mix_Playing(-1) == 0) {
      Mix_FreeChunk(it->second.Chunk);
      it = _chunks.erase(it);
    } else {
      ++it;
    }
  }
  auto found = _chunks.find(clip.get());
  if (found != _chunks.end() && found->second.Clip.lock() == clip) return found->second.Chunk;
  const auto& bytes = clip->Bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Error("Audio: cannot decode clip '{}': {}", clip->AssetName(), Mix_GetError());
    return nullptr;
  }
  _chunks[clip.get()] = {clip, chunk};
  return chunk;
}

int MixerAudioBackend::FreeChannel() {
  int channels = Mix_AllocateChannels(-1);
  for (int i = 0; i < channels; ++i)
    if (Mix_Playing(i) == 0) return i;
  if (channels >= MAX_CHANNELS) return -1;
  Mix_AllocateChannels(std::min(channels * 2, MAX_CHANNELS));
  return channels;
}

void MixerAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, std::uint64_t, float) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int channel = FreeChannel();
  if (channel < 0) return;  // every channel busy: a one-shot is dropped rather than cutting another
  // Volume first, then play: the channel never starts at the previous sound's volume.
  Mix_Volume(channel, ToMixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, 0) < 0)
    Log::Error("Audio: cannot play '{}': {}", clip->AssetName(), Mix_GetError());
}

void MixerAudioBackend::SetMasterVolume(float volume) {
  Mix_MasterVolume(ToMixVolume(volume));
}

}  // namespace Engine
