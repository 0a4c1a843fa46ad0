/*
 * Plays haptic requests and stores the outcome of each in _recorded. A set backend takes the
 * requests; otherwise PlayRumble drives the SDL device that UseSdlDevice opened, and returns false
 * if there is none. At most one of _controller and _haptic is held, and CloseDevice releases it
 * together with the SDL subsystems.
 */
#include "engine/sdk/Haptics.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace Engine::Sdk {

Haptics::Haptics(Runtime& runtime) : _runtime(runtime) {}

Haptics::~Haptics() {
  CloseDevice();
}

Rumble Haptics::RumbleOf(HapticPattern pattern) {
  // Short sharp pulses for the impacts and the selection tick; longer ones for notifications.
  switch (pattern) {
    case HapticPattern::None:
      return {};
    case HapticPattern::Selection:
      return {0.0f, 0.3f, 20};
    case HapticPattern::LightImpact:
      return {0.2f, 0.4f, 30};
    case HapticPattern::MediumImpact:
      return {0.45f, 0.6f, 40};
    case HapticPattern::HeavyImpact:
      return {0.8f, 0.8f, 60};
    case HapticPattern::RigidImpact:
      return {0.3f, 1.0f, 25};
    case HapticPattern::SoftImpact:
      return {0.5f, 0.1f, 50};
    case HapticPattern::Success:
      return {0.3f, 0.7f, 120};
    case HapticPattern::Warning:
      return {0.6f, 0.5f, 180};
    case HapticPattern::Failure:
      return {0.9f, 0.4f, 250};
  }
  return {};
}

void Haptics::Play(HapticPattern pattern) {
  // The range check relies on None being the first enumerator and SoftImpact the last; a pattern
  // added after SoftImpact would be rejected here.
  if (pattern < HapticPattern::None || pattern > HapticPattern::SoftImpact) {
    Log::Error("Haptics::Play: unknown pattern {}", static_cast<int>(pattern));
    return;
  }
  if (pattern == HapticPattern::None) return;
  bool played = _backend ? _backend->Play(pattern) : PlayRumble(RumbleOf(pattern));
  _recorded.push_back({pattern, false, played, _runtime.GetClock().FrameCount});
}

void Haptics::Vibrate() {
  bool played = _backend ? _backend->Vibrate() : PlayRumble(VIBRATION);
  _recorded.push_back({HapticPattern::None, true, played, _runtime.GetClock().FrameCount});
}

bool Haptics::PlayRumble(const Rumble& rumble) {
  if (_controller) {
    // Maps [0, 1] to SDL's 16-bit motor range, dropping the fraction: 0.45 becomes 29490. Clamping
    // first keeps the cast in range.
    auto scale = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(_controller, scale(rumble.LowFrequency), scale(rumble.HighFrequency),
                                    static_cast<Uint32>(rumble.Milliseconds)) == 0;
  }
  if (_haptic) {
    // This SDL call takes a single strength, so the stronger motor wins: MediumImpact (0.45, 0.6)
    // plays at 0.6 for 40 ms.
    float strength = std::max(rumble.LowFrequency, rumble.HighFrequency);
    return SDL_HapticRumblePlay(_haptic, strength, static_cast<Uint32>(rumble.Milliseconds)) == 0;
  }
  return false;
}

bool Haptics::UseSdlDevice() {
  // Returning early avoids a second SDL_InitSubSystem, whose reference the single quit in
  // CloseDevice would not balance.
  if (HasDevice()) return true;
  const Uint32 wanted = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;
  if (SDL_InitSubSystem(wanted) != 0) {
    Log::Info("Haptics: SDL haptics unavailable ({}); recording only", SDL_GetError());
    return false;
  }
  _subsystems = wanted;
  for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller && SDL_GameControllerHasRumble(controller))
      _controller = controller;
    else if (controller)
      SDL_GameControllerClose(controller);
  }
  // Opens nothing when a controller was found. A device that opens but cannot rumble is closed
  // before the next one is tried.
  for (int i = 0; i < SDL_NumHaptics() && !_controller && !_haptic; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
      _haptic = haptic;
    else if (haptic)
      SDL_HapticClose(haptic);
  }
  if (!HasDevice()) {
    Log::Info("Haptics: no device can rumble; recording only");
    // Gives the subsystems back, so a later call can start the search afresh.
    CloseDevice();
    return false;
  }
  Log::Info("Haptics: rumbling through {}", _controller ? "a game controller" : "a haptic device");
  return true;
}

void Haptics::CloseDevice() {
  // Devices are closed before their subsystems quit. The resets make a repeated call, such as the
  // destructor's after a failed search, do nothing.
  if (_controller) SDL_GameControllerClose(_controller);
  if (_haptic) SDL_HapticClose(_haptic);
  _controller = nullptr;
  _haptic = nullptr;
  if (_subsystems) SDL_QuitSubSystem(_subsystems);
  _subsystems = 0;
}

}  // namespace Engine::Sdk
