#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The largest absolute sample of a 16-bit PCM WAV, as a fraction of full scale.
float PeakOf(const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::uint32_t size =
        bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | static_cast<std::uint32_t>(bytes[at + 7]) << 24;
    if (id == "data") {
      int peak = 0;
      for (std::size_t i = at + 8; i + 1 < std::min(bytes.size(), at + 8 + size); i += 2) {
        const auto v = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
      }
      return static_cast<float>(peak) / 32768.0f;
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

// The committed sounds are quiet (peaks near -6 dBFS), small, and short unless they loop.
TEST(SoundAssets, EverySoundIsQuietSmallAndShortUnlessItLoops) {
  const std::filesystem::path folder = "assets/sounds";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++count;
    auto clip = Engine::AudioClip::Load(entry.path().string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    if (name.find("loop") == std::string::npos) {
      EXPECT_LT(clip->LengthSeconds(), 2.0);
    }
    EXPECT_GT(clip->LengthSeconds(), 0.02);
    const float peak = PeakOf(clip->Bytes());
    const float dbfs = 20 * std::log10(peak);
    EXPECT_NEAR(dbfs, -6.0f, 0.5f);
  }
  EXPECT_GE(count, 10) << "the game's sounds are there";
}

}  // namespace
