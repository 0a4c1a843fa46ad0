/*
 * Turns file bytes into a clip, telling OGG from WAV by the leading bytes and not by the file
 * extension. OGG data is stored unparsed, while a WAV has its chunks walked to find the format and
 * the data size, from which the length is computed. Load adds file reading and the asset identity
 * around FromBytes.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <cstring>

namespace Engine {
namespace {

std::uint32_t Read32(const std::uint8_t* p) {
  // The top byte is widened to unsigned first, because shifting it as an int could reach the sign
  // bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::string NameOf(std::string_view path) {
  std::size_t slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot, so "sfx/cut.v2.wav" gives "cut".
  return std::string(file.substr(0, file.find('.')));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto text = Files::ReadAll(path);
  if (!text) {
    Log::Error("AudioClip: cannot read {}", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(text->begin(), text->end());
  auto clip = FromBytes(std::move(bytes), path);
  // Replaces the identity from FromBytes, which has an empty path.
  if (clip) clip->SetAssetIdentity(path, NameOf(path));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> bytes, std::string_view name) {
  auto clip = std::make_shared<AudioClip>();
  clip->SetAssetIdentity("", NameOf(name));
  const std::uint8_t* b = bytes.data();
  if (bytes.size() >= 4 && std::memcmp(b, "OggS", 4) == 0) {
    clip->_format = Format::Ogg;
    clip->_bytes = std::move(bytes);
    return clip;
  }
  if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    Log::Error("AudioClip {}: not a WAV or OGG file", name);
    return nullptr;
  }
  // Walk the chunks; sizes come from the file, so every step is checked against its length.
  bool haveFormat = false;
  int bitsPerSample = 0;
  std::uint64_t dataBytes = 0;
  bool haveData = false;
  std::size_t pos = 12;
  // Another chunk needs its full 8-byte header: a four-character id and a 32-bit size.
  while (pos + 8 <= bytes.size()) {
    std::uint32_t size = Read32(b + pos + 4);
    const std::uint8_t* body = b + pos + 8;
    std::size_t available = bytes.size() - pos - 8;
    if (std::memcmp(b + pos, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) break;
      std::uint16_t audioFormat = Read16(body);
      clip->_channels = Read16(body + 2);
      clip->_sampleRate = static_cast<int>(Read32(body + 4));
      bitsPerSample = Read16(body + 14);
      // 1 = integer PCM, 3 = float PCM, 0xFFFE = extensible (PCM inside).
      haveFormat = (audioFormat == 1 || audioFormat == 3 || audioFormat == 0xFFFE) && clip->_channels > 0 &&
                   clip->_sampleRate > 0 && bitsPerSample > 0;
    } else if (std::memcmp(b + pos, "data", 4) == 0) {
      // A data chunk that claims more than the file holds counts only the bytes present.
      dataBytes = std::min<std::uint64_t>(size, available);
      haveData = true;
    }
    // A chunk of size 5 advances by 8 + 5 + 1 = 14 bytes.
    pos += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    if (pos < 8 + static_cast<std::size_t>(size)) break;     // overflow guard
  }
  if (!haveFormat || !haveData) {
    Log::Error("AudioClip {}: malformed WAV (needs a PCM format chunk and a data chunk)", name);
    return nullptr;
  }
  // Computed after the walk, so the two chunks may come in either order. Stereo 16-bit gives 4
  // bytes per frame, so 176400 bytes at 44100 Hz last 1 second.
  double frameBytes = clip->_channels * (bitsPerSample / 8.0);
  clip->_lengthSeconds = static_cast<double>(dataBytes) / frameBytes / clip->_sampleRate;
  clip->_bytes = std::move(bytes);
  return clip;
}

}  // namespace Engine
