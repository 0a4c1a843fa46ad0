/*
 * Checks the audio service through what it records: which clip was played, at what volume, pitch
 * and frame, which loops are running, and the state of the music. Clips are silent WAV files built
 * in memory, so no sound assets are needed. One test switches to the mixer backend, where
 * one-shots no longer appear in the record, and is skipped when no device opens. Tests that pass
 * refused values call ExpectErrors, since the fixture fails a test on any unexpected error line.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Engine {
namespace {

using Engine::Testing::RuntimeTest;
using Engine::Testing::TempDir;

// A 16-bit PCM WAV of `frames` silent frames.
std::vector<std::uint8_t> MakeWav(int channels, int rate, int frames) {
  std::vector<std::uint8_t> b;
  // Copies exactly four characters, leaving out the string's terminating zero, as chunk tags have
  // none.
  auto put = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Two bytes per sample: 11025 mono frames give 22050 bytes, 22050 stereo frames give 88200.
  std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
  put("RIFF");
  // The RIFF size leaves out its own tag and size field: 4 bytes of WAVE, 24 of the fmt chunk and
  // 8 of the data header make 36, plus the samples.
  u32(36 + data);
  put("WAVE");
  put("fmt ");
  u32(16);
  // Format 1 is uncompressed PCM, whose fmt body is the 16 bytes announced above.
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame: stereo at 44100 gives 176400 and 4.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  put("data");
  u32(data);
  // Zero is silence for signed 16-bit samples.
  b.resize(b.size() + data, 0);
  return b;
}

class AudioTest : public RuntimeTest {
 protected:
  // Mono, half a second long: 11025 frames at 22050 per second. Clips made here differ only in
  // name, so the tests tell them apart by pointer.
  std::shared_ptr<AudioClip> Clip(std::string_view name = "tap") {
    return AudioClip::FromBytes(MakeWav(1, 22050, 11025), name);
  }
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolume) {
  Audio& audio = runtime->Service<Audio>();
  auto tap = Clip("tap");
  auto bubble = Clip("bubble");
  audio.PlayOneShot(tap, 0.5f);
  // Moves the frame number from 0 to 1, which the recorded Frame values below tell apart.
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
    // Infinity is refused, not clamped to 1 like the finite 3. The continue also keeps the checks
    // below from indexing an empty record.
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
  audio.SetMasterVolume(0);
  // A play at master volume 0 is still recorded, and its entry carries the master volume in a
  // field apart from the clip's own volume.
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
  // The asset name is the file name without folder or extension.
  EXPECT_EQ(clip->AssetName(), "pop");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);

  // The fmt body fills bytes 20 to 35, so 30 bytes stop in the middle of it, while 36 bytes hold
  // all of it but no data chunk.
  std::vector<std::uint8_t> truncatedHeader(wav.begin(), wav.begin() + 30);
  std::vector<std::uint8_t> noData(wav.begin(), wav.begin() + 36);
  std::vector<std::uint8_t> hugeChunk = wav;
  // Bytes 16 to 19 hold the fmt chunk's size; all ones claim about 4 GB in a file of under 100 KB.
  hugeChunk[16] = 0xFF, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0xFF;  // fmt size
  std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
  for (auto* bad : {&truncatedHeader, &noData, &hugeChunk, &text}) EXPECT_FALSE(AudioClip::FromBytes(*bad, "bad"));
  EXPECT_FALSE(AudioClip::Load(Files::Join(dir.Path(), "missing.wav")));
  // Just the start of an Ogg page, with no playable stream behind it: loading recognizes the
  // format without decoding the sound.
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
  for (int i = 0; i < 20; ++i) audio.PlayOneShot(clip, 0.7f);  // more than the first channel count
  // With the mixer in use, one-shots go to the device and leave no record.
  EXPECT_TRUE(audio.RecordedPlays().empty());
  // Pitched copies, a loop, and music on its own channel, held and let go.
  for (float pitch : {0.5f, 1.0f, 1.5f, 1.5f, 4.0f}) audio.PlayOneShot(clip, 0.5f, pitch);
  const std::uint32_t loop = audio.StartLoop(clip, 0.3f);
  audio.PlayMusic(clip, 0.4f);
  audio.Pause();
  audio.Resume();
  audio.StopLoop(loop);
  audio.StopMusic();
  EXPECT_TRUE(audio.ActiveLoops().empty());
}

TEST_F(AudioTest, OneShotPitchIsClampedAndRecorded) {
  Audio& audio = runtime->Service<Audio>();
  auto pop = Clip("pop");
  audio.PlayOneShot(pop);
  audio.PlayOneShot(pop, 1, 1.5f);
  // Finite pitches outside the range are played at the nearest limit, while the NaN below is
  // refused and adds no entry.
  audio.PlayOneShot(pop, 1, 0.01f);
  audio.PlayOneShot(pop, 1, 100);
  const auto& plays = audio.RecordedPlays();
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_FLOAT_EQ(plays[0].Pitch, 1);
  EXPECT_FLOAT_EQ(plays[1].Pitch, 1.5f);
  EXPECT_FLOAT_EQ(plays[2].Pitch, MIN_PITCH);
  EXPECT_FLOAT_EQ(plays[3].Pitch, MAX_PITCH);
  // Calling this late is enough, because the fixture reads the flag only at teardown.
  ExpectErrors();
  audio.PlayOneShot(pop, 1, std::nanf(""));
  EXPECT_EQ(audio.RecordedPlays().size(), 4u);
}

TEST_F(AudioTest, LoopsRunUntilStoppedByTheirOwnId) {
  Audio& audio = runtime->Service<Audio>();
  auto saw = Clip("saw");
  auto hiss = Clip("hiss");
  const std::uint32_t a = audio.StartLoop(saw);
  const std::uint32_t b = audio.StartLoop(hiss);
  // The test relies on 0 never naming a running loop: StopLoop(0) below must leave hiss playing.
  ASSERT_NE(a, 0u);
  ASSERT_NE(a, b);
  EXPECT_EQ(audio.ActiveLoops().size(), 2u);
  audio.StopLoop(a);
  audio.StopLoop(a);  // twice: nothing more
  audio.StopLoop(0);
  ASSERT_EQ(audio.ActiveLoops().size(), 1u);
  EXPECT_EQ(audio.ActiveLoops()[0], hiss);
  audio.StopLoop(b);
  EXPECT_TRUE(audio.ActiveLoops().empty());
  EXPECT_TRUE(audio.RecordedPlays().empty()) << "loops are not one-shots";
}

TEST_F(AudioTest, MusicIsHeldByEitherPauseAndPlaysOnlyWhenNeitherHoldsIt) {
  Audio& audio = runtime->Service<Audio>();
  auto theme = Clip("theme");
  audio.PlayMusic(theme, 0.6f);
  EXPECT_EQ(audio.Music().Clip, theme);
  EXPECT_TRUE(audio.Music().Looping);
  EXPECT_FLOAT_EQ(audio.Music().Volume, 0.6f);
  EXPECT_FALSE(audio.Music().Paused);
  struct Step {
    const char* What;
    void (Audio::*Call)();
    bool Paused;
  };
  // The rows share one Audio and must run in this order. After Pause and PauseMusic both holds are
  // on, so Resume lifts one and the music stays paused until ResumeMusic lifts the other.
  const Step steps[] = {
      {"game paused", &Audio::Pause, true},
      {"music held too", &Audio::PauseMusic, true},
      {"game goes on, music still held", &Audio::Resume, true},
      {"music let go", &Audio::ResumeMusic, false},
      {"music held alone", &Audio::PauseMusic, true},
      {"let go again", &Audio::ResumeMusic, false},
  };
  for (const Step& step : steps) {
    (audio.*step.Call)();
    EXPECT_EQ(audio.Music().Paused, step.Paused) << step.What;
    EXPECT_EQ(audio.Music().Clip, theme) << step.What;
  }
  audio.Pause();
  auto other = Clip("other");
  // The false turns looping off. The game's pause outlives the change of track, so the new one is
  // held until Resume.
  audio.PlayMusic(other, 1, false);
  EXPECT_TRUE(audio.Music().Paused) << "a track started during the pause starts held";
  EXPECT_FALSE(audio.Music().Looping);
  audio.Resume();
  audio.SetMusicVolume(2);
  EXPECT_FLOAT_EQ(audio.Music().Volume, 1);
  // Playing a null clip clears the current music instead of being ignored.
  audio.PlayMusic(nullptr);
  EXPECT_EQ(audio.Music().Clip, nullptr);
}

}  // namespace
}  // namespace Engine
