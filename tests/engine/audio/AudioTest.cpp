/*
 * Checks what the Audio service does with one-shot sounds and which sound files it accepts.
 * Without the mixer backend each accepted play is added to a list with its clip, volumes and frame
 * number, and most tests read that list back. Sounds are silent WAV images built in memory, so no
 * sound file is needed. The last test switches to the mixer, after which plays no longer reach the
 * list.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Engine {
namespace {

using Engine::Testing::RuntimeTest;
using Engine::Testing::TempDir;

// A 16-bit PCM WAV of `frames` silent frames.
std::vector<std::uint8_t> MakeWav(int channels, int rate, int frames) {
  // Bytes are written lowest first, as WAV requires, whatever the byte order of the machine.
  std::vector<std::uint8_t> b;
  auto put = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
  put("RIFF");
  // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the samples.
  // One channel of 11025 frames has 22050 bytes of samples and gives 22086.
  u32(36 + data);
  put("WAVE");
  put("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  put("data");
  u32(data);
  b.resize(b.size() + data, 0);
  return b;
}

class AudioTest : public RuntimeTest {
 protected:
  std::shared_ptr<AudioClip> Clip(std::string_view name = "tap") {
    // Half a second of mono sound: 11025 frames at 22050 per second.
    return AudioClip::FromBytes(MakeWav(1, 22050, 11025), name);
  }
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolume) {
  Audio& audio = runtime->Service<Audio>();
  auto tap = Clip("tap");
  auto bubble = Clip("bubble");
  audio.PlayOneShot(tap, 0.5f);
  // Moves the frame counter on, so the first play is recorded in frame 0 and the other two in
  // frame 1.
  Frames(1);
  audio.PlayOneShot(bubble);
  audio.PlayOneShot(tap, 0.25f);  // overlapping one-shots are all played

  const auto& plays = audio.RecordedPlays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].Clip, tap);
  EXPECT_FLOAT_EQ(plays[0].Volume, 0.5f);
  EXPECT_EQ(plays[0].Frame, 0u);
  EXPECT_EQ(plays[1].Clip, bubble);
  EXPECT_FLOAT_EQ(plays[1].Volume, 1.0f);
  EXPECT_EQ(plays[2].Frame, 1u);
}

TEST_F(AudioTest, VolumesAreClampedAndNonNumbersRejected) {
  ExpectErrors();
  Audio& audio = runtime->Service<Audio>();
  auto clip = Clip();
  const std::pair<float, float> clamped[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {INFINITY, 1.0f}};
  for (auto [given, played] : clamped) {
    audio.ClearRecordedPlays();
    audio.PlayOneShot(clip, given);
    // Infinity is refused like NaN and not clamped to 1, so its second number in the table is not
    // compared.
    if (!std::isfinite(given)) {
      EXPECT_TRUE(audio.RecordedPlays().empty()) << given;
      continue;
    }
    ASSERT_EQ(audio.RecordedPlays().size(), 1u) << given;
    EXPECT_FLOAT_EQ(audio.RecordedPlays()[0].Volume, played) << given;
  }
  audio.ClearRecordedPlays();
  audio.PlayOneShot(clip, std::nanf(""));
  audio.PlayOneShot(nullptr, 1);
  EXPECT_TRUE(audio.RecordedPlays().empty());

  audio.SetMasterVolume(0.3f);
  audio.SetMasterVolume(std::nanf(""));  // rejected, 0.3 kept
  EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.3f);
  audio.SetMasterVolume(7);
  EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
  // A master volume of 0 does not suppress the play. It is recorded beside the play's own volume,
  // not multiplied into it.
  audio.SetMasterVolume(0);
  audio.PlayOneShot(clip, 0.8f);
  EXPECT_FLOAT_EQ(audio.RecordedPlays().back().MasterVolume, 0.0f);
}

TEST_F(AudioTest, AudioSourceScalesByItsOwnVolume) {
  auto& source = ActiveScene().CreateObject("Sound").AddComponent<AudioSource>();
  source.Volume = 0.5f;
  auto clip = Clip();
  source.PlayOneShot(clip, 0.5f);
  const auto& plays = runtime->Service<Audio>().RecordedPlays();
  ASSERT_EQ(plays.size(), 1u);
  // The source's 0.5 times the call's 0.5.
  EXPECT_FLOAT_EQ(plays[0].Volume, 0.25f);
}

TEST_F(AudioTest, WavClipsAreCheckedWhenLoaded) {
  ExpectErrors();
  TempDir dir;
  std::string path = Files::Join(dir.Path(), "pop.wav");
  auto wav = MakeWav(2, 44100, 22050);
  ASSERT_TRUE(Files::WriteAtomic(path, std::string(wav.begin(), wav.end())));
  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->AssetName(), "pop");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  // 22050 frames at 44100 per second; counting samples of both channels would give 1 second.
  EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);

  // The format chunk ends at byte 36: 12 bytes of RIFF header, 8 of chunk header, 16 of content. A
  // cut at 30 falls inside it, and a cut at 36 leaves it whole but with no data chunk after it.
  std::vector<std::uint8_t> truncatedHeader(wav.begin(), wav.begin() + 30);
  std::vector<std::uint8_t> noData(wav.begin(), wav.begin() + 36);
  std::vector<std::uint8_t> hugeChunk = wav;
  // Bytes 16 to 19 hold the chunk's size, which now reaches far beyond the end of the file.
  hugeChunk[16] = 0xFF, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0xFF;  // fmt size
  std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
  for (auto* bad : {&truncatedHeader, &noData, &hugeChunk, &text}) EXPECT_FALSE(AudioClip::FromBytes(*bad, "bad"));
  EXPECT_FALSE(AudioClip::Load(Files::Join(dir.Path(), "missing.wav")));
  // Six bytes are enough for an Ogg clip to be accepted, so a clip that loaded is no proof that it
  // holds sound.
  std::vector<std::uint8_t> ogg{'O', 'g', 'g', 'S', 0, 2};
  auto oggClip = AudioClip::FromBytes(ogg, "music.ogg");
  ASSERT_TRUE(oggClip);
  EXPECT_EQ(oggClip->FileFormat(), AudioClip::Format::Ogg);
}

// The test runner sets SDL_AUDIODRIVER=dummy, so the mixer opens a device that plays nothing.
TEST_F(AudioTest, MixerBackendPlaysOnTheDummyDevice) {
  Audio& audio = runtime->Service<Audio>();
  if (!audio.UseMixerBackend()) GTEST_SKIP() << "no audio device";
  EXPECT_TRUE(audio.UsesMixer());
  audio.SetMasterVolume(0.5f);
  auto clip = Clip();
  // The plays overlap, as the clip lasts half a second and the loop does not wait.
  for (int i = 0; i < 20; ++i) audio.PlayOneShot(clip, 0.7f);  // more than the first channel count
  EXPECT_TRUE(audio.RecordedPlays().empty());
}

}  // namespace
}  // namespace Engine
