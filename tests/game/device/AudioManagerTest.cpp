/*
 * Drives the game's sound player through a small inline scene and checks what reaches the engine's
 * audio service: the current music, the running loops and the recorded plays. Each test first
 * calls Load, which sets the saved sound switch, builds the scene and hands the player to the
 * instrument. The tests then step time with Frames, at about a sixtieth of a second a frame, so
 * clip lengths, dips and tick delays become frame counts. Expected values follow from the volumes
 * and timings in the scene text, so changing one means changing the other.
 */
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "game/GameTypes.h"
#include "game/device/AudioManager.h"
#include "game/operations/Instrument.h"
#include "game/save/GameSaver.h"
#include "game/ui/ShowSounds.h"
#include "tests/common/InlineScene.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// The game scene's sound player with its music, an instrument with a voice and a loop, and the
// win window's sounds (inactive until shown).
constexpr const char* AUDIO_SCENE = R"({
  "objects": [
    {"id": "sound", "name": "Sound", "components": [
      {"type": "AudioSource"},
      {"type": "AudioManager", "_source": "#sound:AudioSource",
       "_tapSound": {"Clip": "sounds/tap.wav", "Volume": 0.8}, "_bubbleSound": {"Clip": "sounds/bubble.wav", "Volume": 1},
       "_music": {"Clip": "sounds/music-theatre.wav", "Volume": 0.5}, "_duckedVolume": 0.4, "_duckRelease": 0.4}]},
    {"id": "saw", "name": "Saw", "components": [
      {"type": "Instrument", "_voice": {"Clip": "sounds/slice.wav", "Volume": 0.7},
       "_loop": {"Clip": "sounds/saw-loop.wav", "Volume": 0.6}}]},
    {"id": "win", "name": "Win", "active": false, "components": [
      {"type": "ShowSounds", "_sound": {"Clip": "sounds/fanfare.wav", "Volume": 0.8},
       "_tickSound": {"Clip": "sounds/coin-tick.wav", "Volume": 0.6}, "_ticks": 4, "_tickDelay": 0.5,
       "_tickInterval": 0.1}]}
  ]
})";

class AudioManagerTest : public Engine::Testing::RuntimeTest {
 protected:
  // The types have to be registered before Load parses the scene, which names its components by
  // type. Settings are put in place here because Load writes the switch into the save.
  AudioManagerTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();  // the sound switch is read from the save record
    GameSaver::Of(*runtime).SetSettingsForTests(std::make_shared<Brivan::GameSaver::GameSaverSettings>());
  }
  // The switch is written before the scene loads because the player takes its starting state from
  // the save: with false, no music clip is set at all. The lookups go by object name, not id.
  void Load(bool soundsOn) {
    GameSaver::Of(*runtime).Save().Settings.SoundsOn = soundsOn;
    ASSERT_TRUE(Engine::Testing::LoadInlineScene(*runtime, AUDIO_SCENE, "audio-test"));
    manager = ActiveScene().Find("Sound")->GetComponent<AudioManager>();
    saw = ActiveScene().Find("Saw")->GetComponent<Instrument>();
    saw->SetSoundPlayer(manager);  // the game scene's container does this
    Frames(1);
  }
  Engine::Audio& Audio() { return runtime->Service<Engine::Audio>(); }
  std::string MusicName() {
    const auto& clip = Audio().Music().Clip;
    return clip ? clip->AssetPath() : "";
  }
  // Counts by asset path over all plays since the last ClearRecordedPlays, so a test that doesn't
  // clear sees running totals.
  int PlaysOf(const std::string& path) {
    int count = 0;
    for (const auto& play : Audio().RecordedPlays())
      if (play.Clip && play.Clip->AssetPath() == path) ++count;
    return count;
  }

  Engine::Testing::TempDir dir;
  // Both pointers are borrowed from the scene and null until Load; after a test destroys the
  // object, its pointer must not be used again.
  AudioManager* manager = nullptr;
  Instrument* saw = nullptr;
};

TEST_F(AudioManagerTest, TheMusicLoopsWhileSoundIsOnAndHoldsWithTheSwitchOrTheGamesPause) {
  Load(true);
  EXPECT_EQ(MusicName(), "sounds/music-theatre.wav");
  EXPECT_TRUE(Audio().Music().Looping);
  EXPECT_FLOAT_EQ(Audio().Music().Volume, 0.5f);
  EXPECT_FALSE(Audio().Music().Paused);

  struct Step {
    const char* What;
    int Switch;  // -1: leave the switch, 0 off, 1 on
    int Game;    // -1: leave the game, 0 pause, 1 resume
    bool Paused;
  };
  // The steps build on each other, so their order matters. Switch and game pause are separate
  // holds, and music runs only when neither applies: in the fifth step the game resumes, yet the
  // music stays paused because the switch went off in the fourth.
  const Step steps[] = {
      {"sound switched off", 0, -1, true},
      {"switched on again", 1, -1, false},
      {"the game pauses (focus lost)", -1, 0, true},
      {"switched off during the pause", 0, -1, true},
      {"the game goes on, sound still off", -1, 1, true},
      {"switched on", 1, -1, false},
  };
  for (const Step& step : steps) {
    if (step.Switch >= 0) manager->SetVolume(step.Switch == 1, true);
    if (step.Game == 0) Audio().Pause();
    if (step.Game == 1) Audio().Resume();
    Frames(1);
    EXPECT_EQ(Audio().Music().Paused, step.Paused) << step.What;
    EXPECT_EQ(MusicName(), "sounds/music-theatre.wav") << step.What << ": held, never restarted or dropped";
  }

  manager->SetVolume(false, true);
  // Clearing first means the empty list below speaks only for the three calls that follow.
  Audio().ClearRecordedPlays();
  manager->Bubble();
  saw->Voice();
  saw->StartLoop();
  EXPECT_TRUE(Audio().RecordedPlays().empty()) << "nothing starts with sound off";
  EXPECT_TRUE(Audio().ActiveLoops().empty());

  Engine::SceneObject::Destroy(ActiveScene().Find("Sound"));
  Frames(1);
  EXPECT_EQ(MusicName(), "") << "the music goes with its sound player";
}

// Unlike music switched off while playing, which keeps its clip and is paused, music that never
// began has no clip. Switching on starts it within the call, with no frame in between.
TEST_F(AudioManagerTest, WithSoundOffAtStartTheMusicBeginsWhenSwitchedOn) {
  Load(false);
  EXPECT_EQ(MusicName(), "");
  manager->SetVolume(true, true);
  EXPECT_EQ(MusicName(), "sounds/music-theatre.wav");
  EXPECT_FALSE(Audio().Music().Paused);
}

TEST_F(AudioManagerTest, ToolSoundsDipTheMusicUntilTheyEndButButtonTapsDoNot) {
  Load(true);
  manager->Tap();
  Frames(10);
  EXPECT_FLOAT_EQ(manager->MusicLevel(), 1) << "a tap is no tool sound";

  saw->Voice();  // the slice lasts 0.16 s
  Frames(6);     // the dip takes a few frames
  EXPECT_FLOAT_EQ(manager->MusicLevel(), 0.4f);
  EXPECT_FLOAT_EQ(Audio().Music().Volume, 0.5f * 0.4f);
  // 66 frames since the voice are 1.1 s, well past the 0.16 s clip plus the 0.4 s release.
  Frames(60);  // the slice has ended and the release (0.4 s) is over
  EXPECT_FLOAT_EQ(manager->MusicLevel(), 1);
  EXPECT_FLOAT_EQ(Audio().Music().Volume, 0.5f);

  saw->StartLoop();
  saw->StartLoop();  // once
  ASSERT_EQ(Audio().ActiveLoops().size(), 1u);
  Frames(180);
  EXPECT_FLOAT_EQ(manager->MusicLevel(), 0.4f) << "dipped for as long as the loop runs";
  saw->StopLoop();
  EXPECT_TRUE(Audio().ActiveLoops().empty());
  // Ten frames are about 0.17 s, inside the 0.4 s release, so the level lies strictly between
  // dipped and full; the 30 further frames bring it to about 0.67 s, past the end.
  Frames(10);
  const float rising = manager->MusicLevel();
  EXPECT_GT(rising, 0.4f);
  EXPECT_LT(rising, 1.0f) << "it comes back gradually";
  Frames(30);
  EXPECT_FLOAT_EQ(manager->MusicLevel(), 1);

  saw->StartLoop();
  Engine::SceneObject::Destroy(ActiveScene().Find("Saw"));
  Frames(1);
  EXPECT_TRUE(Audio().ActiveLoops().empty()) << "an instrument's loop ends with it";
}

// Pitch climbs from 1 to about 1.98, averaging 1.5, so one second holds roughly 1.5 / 0.16, or
// nine to ten clips. The bounds of 7 and 12 leave room for starts falling on whole frames.
TEST_F(AudioManagerTest, AVoiceAskedEveryFrameSoundsBackToBackAtTheLatestPitch) {
  Load(true);
  for (int i = 0; i < 60; ++i) {
    saw->Voice(1 + i / 60.0f);
    Frames(1);
  }
  // 0.16 s clips over one second, shorter as the pitch rises to 2: about ten, never one a frame.
  const int slices = PlaysOf("sounds/slice.wav");
  EXPECT_GE(slices, 7);
  EXPECT_LE(slices, 12);
  const auto& plays = Audio().RecordedPlays();
  EXPECT_LT(plays.front().Pitch, plays.back().Pitch);
}

TEST_F(AudioManagerTest, MergePopsRiseWithTheTierOfTheItemMade) {
  Load(true);
  struct Case {
    int Tier;
    float Pitch;
  };
  // The factor is about 1.122. Tiers up to 2 stay at pitch 1, tier 5 is three steps up at about
  // 1.414, and tier 99 shows the cap at 4.
  const float step = std::exp2(2.0f / 12);  // two semitones a tier
  const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, step}, {4, step * step}, {5, step * step * step}, {99, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tier);
    Audio().ClearRecordedPlays();
    manager->MergePop(c.Tier);
    ASSERT_EQ(Audio().RecordedPlays().size(), 1u);
    EXPECT_EQ(Audio().RecordedPlays()[0].Clip->AssetPath(), "sounds/bubble.wav");
    EXPECT_NEAR(Audio().RecordedPlays()[0].Pitch, c.Pitch, 1e-4f);
  }
}

TEST_F(AudioManagerTest, TheWinWindowPlaysItsFanfareThenTheCoinTicksAndStopsWhenHidden) {
  Load(true);
  Engine::SceneObject& win = *ActiveScene().Find("Win");
  auto* sounds = win.GetComponent<ShowSounds>();
  // The player is set while the window is still inactive, because showing it starts the fanfare.
  sounds->SetSoundPlayer(manager);
  win.SetActive(true);
  Frames(1);
  EXPECT_EQ(PlaysOf("sounds/fanfare.wav"), 1);
  EXPECT_EQ(PlaysOf("sounds/coin-tick.wav"), 0) << "the ticks wait for the fanfare's call";
  Frames(40);  // 0.68 s: ticks at 0.5 and 0.6 s
  EXPECT_EQ(PlaysOf("sounds/coin-tick.wav"), 2);
  win.SetActive(false);
  // One second covers the times of the two remaining ticks, 0.7 and 0.8 s, so an unchanged count
  // proves they were dropped.
  Frames(60);
  EXPECT_EQ(PlaysOf("sounds/coin-tick.wav"), 2) << "hidden: the rest are not played";
  win.SetActive(true);
  Frames(60);
  EXPECT_EQ(PlaysOf("sounds/fanfare.wav"), 2);
  // Showing the window again starts the sequence over: all four ticks play, not just the two that
  // were left.
  EXPECT_EQ(PlaysOf("sounds/coin-tick.wav"), 2 + 4);
}

}  // namespace
