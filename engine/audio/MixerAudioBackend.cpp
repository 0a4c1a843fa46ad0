/*
 * Plays clips through SDL_mixer. Effects are decoded once per clip by ChunkFor, resampled by
 * PitchedChunkFor if pitched, and put on a free channel by StartOnChannel; music goes its own way,
 * streamed from the clip's bytes. Open acquires the library, the audio subsystem and the device in
 * that order, and the destructor gives back the device and subsystem after freeing what was
 * decoded. Loops are found again through _loopChannels, which maps the service's ids to channels.
 */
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

// Maps [0, 1] to SDL_mixer's 0 to 128, rounded: 0.5 becomes 64.
int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Atomic because Open may run on a worker thread.
std::atomic<int> g_openAttempts{0};

}  // namespace

int MixerAudioBackend::OpenAttempts() {
  return g_openAttempts.load();
}

void MixerAudioBackend::ReleaseThreadState() {
  SDL_TLSCleanup();
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  // Counted before anything can fail, so failed attempts count too.
  g_openAttempts.fetch_add(1);
  // Must come before the first Mix_ call, since those may go through the table that Load fills.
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
    // Undoes the one step that had succeeded; no object exists yet whose destructor would do it.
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
  // Silences all channels first, so that none is still reading a buffer freed below.
  Mix_HaltChannel(-1);
  StopMusic();
  for (auto& [key, cached] : _chunks) {
    for (auto& [hundredths, pitched] : cached.Pitched) Mix_FreeChunk(pitched);
    Mix_FreeChunk(cached.Chunk);
  }
  _chunks.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  // Drop decoded copies of clips that are gone (and whose address may be reused).
  for (auto it = _chunks.begin(); it != _chunks.end();) {
    // A one-shot may outlast its clip, so a chunk is freed only when no channel plays at all.
    // Mix_Playing(-1) counts paused channels too, so a held loop also delays this.
    if (it->second.Clip.expired() && Mix_Playing(-1) == 0) {
      for (auto& [hundredths, pitched] : it->second.Pitched) Mix_FreeChunk(pitched);
      Mix_FreeChunk(it->second.Chunk);
      it = _chunks.erase(it);
    } else {
      ++it;
    }
  }
  auto found = _chunks.find(clip.get());
  // The key is a bare address; comparing the locked pointer makes sure the entry belongs to this
  // clip and not to an earlier one at the same place.
  if (found != _chunks.end() && found->second.Clip.lock() == clip) return found->second.Chunk;
  const auto& bytes = clip->Bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_mixer close rw, also on failure. The chunk is a decoded copy in the device's
  // format and no longer needs the clip's bytes.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Error("Audio: cannot decode clip '{}': {}", clip->AssetName(), Mix_GetError());
    return nullptr;
  }
  _chunks[clip.get()] = {clip, chunk, {}};
  return chunk;
}

// Returns a channel that is not playing, or -1 at the limit. With 16 channels all busy it grows to
// 32 and returns 16, the first new one. A paused loop counts as playing, so its channel is not
// given away.
int MixerAudioBackend::FreeChannel() {
  int channels = Mix_AllocateChannels(-1);
  for (int i = 0; i < channels; ++i)
    if (Mix_Playing(i) == 0) return i;
  if (channels >= MAX_CHANNELS) return -1;
  Mix_AllocateChannels(std::min(channels * 2, MAX_CHANNELS));
  return channels;
}

// Here loops counts repeats: 0 plays once, -1 repeats until halted. A loopId of 0 marks a
// one-shot, which is not tracked.
void MixerAudioBackend::StartOnChannel(Mix_Chunk* chunk, const AudioClip& clip, float volume, int loops,
                                       std::uint32_t loopId) {
  int channel = FreeChannel();
  if (channel < 0) return;  // every channel busy: a sound is dropped rather than cutting another
  // Volume first, then play: the channel never starts at the previous sound's volume.
  Mix_Volume(channel, ToMixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loops) < 0) {
    Log::Error("Audio: cannot play '{}': {}", clip.AssetName(), Mix_GetError());
    return;
  }
  if (loopId != 0) _loopChannels[loopId] = channel;
}

void MixerAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, std::uint64_t, float) {
  if (Mix_Chunk* chunk = ChunkFor(clip)) StartOnChannel(chunk, *clip, volume, 0, 0);
}

void MixerAudioBackend::PlayPitched(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, std::uint64_t,
                                    float) {
  if (Mix_Chunk* chunk = PitchedChunkFor(clip, pitch)) StartOnChannel(chunk, *clip, volume, 0, 0);
}

Mix_Chunk* MixerAudioBackend::PitchedChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
  Mix_Chunk* base = ChunkFor(clip);
  // Rounding to hundredths bounds the number of cached copies: 1.504 and 1.5 share entry 150, and
  // 1.004 gives 100, the clip as recorded.
  const int hundredths = static_cast<int>(std::lround(pitch * 100));
  if (base == nullptr || hundredths == 100) return base;
  CachedChunk& cached = _chunks[clip.get()];
  if (auto found = cached.Pitched.find(hundredths); found != cached.Pitched.end()) return found->second;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels <= 0) return base;
  // Linear interpolation between the recorded frames, read `step` frames apart.
  const double step = hundredths / 100.0;
  const auto* in = reinterpret_cast<const Sint16*>(base->abuf);
  // A frame is one sample per channel: in 16-bit stereo it takes 4 bytes, so 400 bytes are 100
  // frames.
  const std::size_t inFrames = base->alen / (sizeof(Sint16) * static_cast<std::size_t>(channels));
  // Interpolation needs a frame and its successor.
  if (inFrames < 2) return base;
  // The last read position must not pass the last frame. 100 frames at step 2 give 49 + 1 = 50,
  // the last read at 98; at step 0.5 they give 198 + 1 = 199, the last read at 99.
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames - 1) / step) + 1;
  const std::size_t bytes = outFrames * static_cast<std::size_t>(channels) * sizeof(Sint16);
  auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (out == nullptr || chunk == nullptr) {
    SDL_free(out);
    SDL_free(chunk);
    return base;
  }
  for (std::size_t f = 0; f < outFrames; ++f) {
    const double at = static_cast<double>(f) * step;
    // Keeps i + 1 inside the input: position 99 of 100 frames becomes i = 98 with frac 1, which
    // yields exactly the last frame.
    const auto i = std::min(static_cast<std::size_t>(at), inFrames - 2);
    const double frac = std::min(at - static_cast<double>(i), 1.0);
    for (int c = 0; c < channels; ++c) {
      const double a = in[i * channels + c], b = in[(i + 1) * channels + c];
      out[f * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * frac));
    }
  }
  // Owned buffers: Mix_FreeChunk frees both.
  chunk->allocated = 1;
  chunk->abuf = reinterpret_cast<Uint8*>(out);
  chunk->alen = static_cast<Uint32>(bytes);
  chunk->volume = MIX_MAX_VOLUME;
  cached.Pitched[hundredths] = chunk;
  return chunk;
}

void MixerAudioBackend::StartLoop(std::uint32_t id, const std::shared_ptr<AudioClip>& clip, float volume) {
  if (Mix_Chunk* chunk = ChunkFor(clip)) StartOnChannel(chunk, *clip, volume, -1, id);
}

void MixerAudioBackend::StopLoop(std::uint32_t id) {
  auto found = _loopChannels.find(id);
  // A loop that found no free channel or could not be decoded has no entry here.
  if (found == _loopChannels.end()) return;
  Mix_HaltChannel(found->second);
  _loopChannels.erase(found);
}

// Touches only the channels of loops; one-shots already playing run on to their end.
void MixerAudioBackend::SetLoopsPaused(bool paused) {
  for (const auto& [id, channel] : _loopChannels) {
    if (paused) {
      Mix_Pause(channel);
    } else {
      Mix_Resume(channel);
    }
  }
}

void MixerAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  // The old track goes first, so a clip that fails to decode leaves no music rather than the
  // previous one.
  StopMusic();
  const auto& bytes = clip->Bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  _music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (_music == nullptr) {
    Log::Error("Audio: cannot decode music '{}': {}", clip->AssetName(), Mix_GetError());
    return;
  }
  // Keeps the bytes alive for as long as the music streams from them.
  _musicClip = clip;
  Mix_VolumeMusic(ToMixVolume(volume));
  // Counts plays, not repeats as Mix_PlayChannel does: 1 is once, -1 is forever.
  if (Mix_PlayMusic(_music, loop ? -1 : 1) < 0)
    Log::Error("Audio: cannot play music '{}': {}", clip->AssetName(), Mix_GetError());
}

void MixerAudioBackend::StopMusic() {
  if (_music == nullptr) return;
  Mix_HaltMusic();
  // Freed before _musicClip lets go of the bytes it reads.
  Mix_FreeMusic(_music);
  _music = nullptr;
  _musicClip = nullptr;
}

void MixerAudioBackend::SetMusicVolume(float volume) {
  Mix_VolumeMusic(ToMixVolume(volume));
}

void MixerAudioBackend::SetMusicPaused(bool paused) {
  if (_music == nullptr) return;
  if (paused) {
    Mix_PauseMusic();
  } else {
    Mix_ResumeMusic();
  }
}

void MixerAudioBackend::SetMasterVolume(float volume) {
  Mix_MasterVolume(ToMixVolume(volume));
}

}  // namespace Engine
