#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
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

bool Loops(const std::string& name) {
  return name.find("loop") != std::string::npos || name.rfind("music", 0) == 0;
}

// The committed sounds are quiet (none reaches the clipping point; the script matches their
// loudness), small, mono, and short unless they loop; the music is at half the effects' rate.
TEST(SoundAssets, EverySoundIsQuietSmallAndShortUnlessItLoops) {
  const std::filesystem::path folder = SCRUBIN_SOURCE_DIR "/assets/sounds";
  int count = 0;
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++count;
    total += entry.file_size();
    auto clip = Engine::AudioClip::Load(entry.path().string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), name.rfind("music", 0) == 0 ? 11025 : 22050);
    if (!Loops(name)) {
      EXPECT_LT(clip->LengthSeconds(), 2.0);
    }
    EXPECT_LT(clip->LengthSeconds(), 8.0) << "loops stay short";
    EXPECT_GT(clip->LengthSeconds(), 0.02);
    const float peak = PeakOf(clip->Bytes());
    const float dbfs = 20 * std::log10(peak);
    EXPECT_LT(dbfs, -1.0f) << "headroom under the clipping point";
    EXPECT_GT(dbfs, -24.0f) << "not near silence";
  }
  EXPECT_GE(count, 20) << "the game's sounds are there";
  EXPECT_LT(total, 1u << 20) << "the web build downloads every sound";
}

// Every file in assets/sounds is used by some asset, and every sound an asset names is there.
TEST(SoundAssets, EverySoundIsUsedAndEveryUsedSoundExists) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("assets/sounds"))
    files.insert("sounds/" + entry.path().filename().string());
  std::map<std::string, std::string> used;  // sound -> the first asset naming it
  const std::regex reference(R"re("(sounds/[^"]+)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it)
      used.emplace((*it)[1].str(), entry.path().string());
  }
  for (const std::string& file : files) EXPECT_TRUE(used.count(file)) << file << " is used by no asset";
  for (const auto& [sound, asset] : used)
    EXPECT_TRUE(files.count(sound)) << asset << " names " << sound << ", which is missing";
}

}  // namespace
