#pragma once
// A sound clip: the bytes of a WAV (or OGG) file, checked and described when loaded.

#include "engine/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip : public Asset {
 public:
  enum class Format { Wav, Ogg };

  // Reads and checks a clip file (a full path). Null, with the reason logged, when the file is
  // missing or is not a well-formed PCM WAV or an OGG stream.
  [[nodiscard]] static std::shared_ptr<AudioClip> Load(const std::string& path);
  // The same from bytes already in memory; `name` is used in messages and as the asset name.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromBytes(std::vector<std::uint8_t> bytes, std::string_view name);

  [[nodiscard]] Format FileFormat() const { return _format; }
  [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
  // WAV only (0 for OGG, whose length is known once decoded).
  [[nodiscard]] int Channels() const { return _channels; }
  [[nodiscard]] int SampleRate() const { return _sampleRate; }
  [[nodiscard]] double LengthSeconds() const { return _lengthSeconds; }

 private:
  std::vector<std::uint8_t> _bytes;
  Format _format = Format::Wav;
  int _channels = 0;
  int _sampleRate = 0;
  double _lengthSeconds = 0;
};

}  // namespace Engine
