#pragma once
// Haptics: the stand-in for the phone haptics package. Patterns (impacts, selection, success,
// warning, failure) and a plain vibration play as a rumble on an SDL device that can rumble (a
// game controller or haptic device, opened with UseSdlDevice()); every request is also recorded
// (Recorded(), for tests), with whether a device played it. Headless runs never open a device.
// On a phone build the platform's haptics API plugs in behind IHapticsBackend (SetBackend), which
// then receives the patterns instead of SDL.
// The service belongs to its runtime (runtime.Service<Sdk::Haptics>()).

#include "engine/core/Runtime.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct _SDL_GameController;
struct _SDL_Haptic;

namespace Engine::Sdk {

enum class HapticPattern {
  None,
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
};

}  // namespace Engine::Sdk

namespace Engine {
// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Sdk::HapticPattern> {
  static constexpr std::pair<std::string_view, Sdk::HapticPattern> Values[] = {
      {"None", Sdk::HapticPattern::None},
      {"Selection", Sdk::HapticPattern::Selection},
      {"Success", Sdk::HapticPattern::Success},
      {"Warning", Sdk::HapticPattern::Warning},
      {"Failure", Sdk::HapticPattern::Failure},
      {"LightImpact", Sdk::HapticPattern::LightImpact},
      {"MediumImpact", Sdk::HapticPattern::MediumImpact},
      {"HeavyImpact", Sdk::HapticPattern::HeavyImpact},
      {"RigidImpact", Sdk::HapticPattern::RigidImpact},
      {"SoftImpact", Sdk::HapticPattern::SoftImpact}};
};
}  // namespace Engine

namespace Engine::Sdk {

// How a pattern rumbles: motor strengths in [0, 1] and a duration.
struct Rumble {
  float LowFrequency = 0;
  float HighFrequency = 0;
  int Milliseconds = 0;
};

struct HapticPlay {
  HapticPattern Pattern = HapticPattern::None;
  bool IsVibration = false;  // the plain default vibration rather than a pattern
  bool OnDevice = false;     // a device (or backend) played it
  std::uint64_t Frame = 0;
  bool operator==(const HapticPlay&) const = default;
};

class IHapticsBackend {
 public:
  virtual ~IHapticsBackend() = default;
  // False when the backend could not play it.
  virtual bool Play(HapticPattern pattern) = 0;
  virtual bool Vibrate() = 0;
};

class Haptics {
 public:
  explicit Haptics(Runtime& runtime);
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // Plays the pattern; None plays and records nothing. An out-of-range value is rejected (error).
  void Play(HapticPattern pattern);
  // The device's plain default vibration.
  void Vibrate();

  // Opens the first SDL game controller or haptic device that can rumble. False (and recording
  // only) when there is none or SDL's subsystems cannot start.
  bool UseSdlDevice();
  [[nodiscard]] bool HasDevice() const { return _controller != nullptr || _haptic != nullptr; }
  void SetBackend(std::shared_ptr<IHapticsBackend> backend) { _backend = std::move(backend); }

  [[nodiscard]] const std::vector<HapticPlay>& Recorded() const { return _recorded; }
  void ClearRecorded() { _recorded.clear(); }

  [[nodiscard]] static Rumble RumbleOf(HapticPattern pattern);
  static constexpr Rumble VIBRATION{0.6f, 0.6f, 400};

 private:
  bool PlayRumble(const Rumble& rumble);
  void CloseDevice();

  Runtime& _runtime;
  std::shared_ptr<IHapticsBackend> _backend;
  std::vector<HapticPlay> _recorded;
  _SDL_GameController* _controller = nullptr;
  _SDL_Haptic* _haptic = nullptr;
  std::uint32_t _subsystems = 0;
};

}  // namespace Engine::Sdk
