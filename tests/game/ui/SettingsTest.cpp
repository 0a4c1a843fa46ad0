/*
 * Tests the setting switches, the sound player, the haptics calls and the feedback buttons on
 * objects built in code. The Wired classes reach protected fields that a scene would normally
 * fill, and the fixture supplies a canvas, four marker sprites and fresh save data. A typical test
 * builds a switch inactive, activates it, taps the screen centre, then compares the save data, the
 * save file and the audio or haptics recorders. Most steps rely on frames of about 1/60 s, so the
 * frame counts are tied to the 0.3 s slide.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/sdk/Haptics.h"
#include "game/GameTypes.h"
#include "game/device/AudioManager.h"
#include "game/device/HapticsManager.h"
#include "game/save/GameSaver.h"
#include "game/ui/FeedbackButtons.h"
#include "game/ui/SettingButton.h"
#include "tests/engine/ui/UiTestFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::SceneObject;
using Engine::Vec2;
using Engine::Sdk::HapticPattern;
using Engine::Ui::Image;
using Engine::Ui::RectTransform;

// A minimal mono 16-bit PCM WAV of `samples` silent samples.
std::shared_ptr<Engine::AudioClip> MakeClip(const char* name, int samples = 32) {
  std::vector<std::uint8_t> b;
  // WAV numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and is written as
  // 22 56 00 00.
  auto put32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&b](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Copies exactly four characters, so a chunk name must have that length; "fmt " needs its
  // trailing space.
  auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
  // A mono 16-bit sample takes two bytes, so the default 32 samples give 64.
  const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
  tag("RIFF");
  // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and
  // 8 for the data header, 36 in all, plus the samples. With 64 data bytes that is 100.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  // The format chunk's body is 16 bytes: PCM, one channel, 22050 samples a second, 22050 * 2 =
  // 44100 bytes a second, 2 bytes per sample frame and 16 bits per sample. Changing one of them
  // means changing the values derived from it.
  put32(16);
  put16(1);
  put16(1);
  put32(22050);
  put32(44100);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  // Zero bytes are silence in signed 16-bit PCM; their number must match the size written just
  // before.
  b.resize(b.size() + dataBytes, 0);
  return Engine::AudioClip::FromBytes(std::move(b), name);
}

// Opens a switch's authored parts to the tests.
template <class Switch>
class Wired : public Switch {
 public:
  // The pointers refer to objects owned by the scene and are valid only as long as those live; the
  // sprites are shared.
  struct Parts {
    Image* Back;
    Image* Circle;
    RectTransform* OffTarget;
    RectTransform* OnTarget;
    std::shared_ptr<Engine::Sprite> OffBack, OnBack, OffCircle, OnCircle;
  };
  // Call this before the switch is activated, since activation already shows the stored setting on
  // these parts. The fields need this-> because the base class depends on the template parameter
  // and plain names would not be looked up in it.
  void Wire(const Parts& p) {
    this->_back = p.Back;
    this->_circle = p.Circle;
    this->_offTarget = p.OffTarget;
    this->_onTarget = p.OnTarget;
    this->_offBack = p.OffBack;
    this->_onBack = p.OnBack;
    this->_offCircle = p.OffCircle;
    this->_onCircle = p.OnCircle;
  }
  // Tells a finished slide, whose handle has been cleared, from a knob that merely happens to be
  // at its target.
  bool SlideRunning() const { return this->_coroutine.IsRunning(); }
};

// Opens the sound player's authored fields to the tests.
class WiredAudio : public AudioManager {
 public:
  // Puts the source and the player on the same object and fills the fields straight away, before a
  // frame can run.
  static WiredAudio& Make(SceneObject& object, const std::shared_ptr<Engine::AudioClip>& tap, float tapVolume,
                          const std::shared_ptr<Engine::AudioClip>& bubble, float bubbleVolume) {
    auto& source = object.AddComponent<Engine::AudioSource>();
    auto& audio = object.AddComponent<WiredAudio>();
    audio.Set(source, tap, tapVolume, bubble, bubbleVolume);
    return audio;
  }
  void Set(Engine::AudioSource& source, std::shared_ptr<Engine::AudioClip> tap, float tapVolume,
           std::shared_ptr<Engine::AudioClip> bubble, float bubbleVolume);
};

// Owns the canvas setup and the helpers the tests share. A switch built by MakeSwitch sits at the
// screen centre, which is where Tap presses, so the two must be changed together.
class SettingsTest : public Engine::Ui::Testing::UiTest {
 protected:
  SettingsTest() {
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    GameSaver::Of(*runtime).SetSettingsForTests(std::make_shared<Brivan::GameSaver::GameSaverSettings>());
    Engine::Application::SetDevelopmentBuildOverride(1);  // plain JSON, readable by the checks
    canvas = &MakeCanvas();
    // The order matters: MakeSwitch and ExpectShows pick these by index, 0 and 1 for the off and
    // on backgrounds, 2 and 3 for the off and on knobs.
    for (const char* n : {"offBack", "onBack", "offCircle", "onCircle"}) {
      auto sprite = std::make_shared<Engine::Sprite>();
      sprite->SetAssetIdentity({}, n);
      sprites.push_back(sprite);
    }
  }

  // A switch in the middle of the screen: knob targets at the left (off) and right (on) edges.
  template <class Switch>
  Wired<Switch>& MakeSwitch(const std::string& name = "Switch") {
    RectTransform& rect = MakeElement<Image>(canvas->Owner(), name, {0, 0}, {300, 120});
    // Deactivated before the switch component is added, so that it does not come alive without its
    // parts. The test activates it once everything is wired and the setting is stored.
    rect.Owner().SetActive(false);
    // The targets sit 60 units in from the left and right edges. Their anchors differ as well, x =
    // 0 against x = 1, so a knob's AnchorMin().x tells how far it has travelled.
    RectTransform& off = MakeElement<>(rect.Owner(), "OffTarget", {60, 0}, {100, 100}, {0, 0.5f});
    RectTransform& on = MakeElement<>(rect.Owner(), "OnTarget", {-60, 0}, {100, 100}, {1, 0.5f});
    RectTransform& knob = MakeElement<Image>(rect.Owner(), "Knob", {0, 0}, {100, 100});
    auto& sw = rect.Owner().AddComponent<Wired<Switch>>();
    sw.Wire({rect.GetComponent<Image>(), knob.GetComponent<Image>(), &off, &on, sprites[0], sprites[1], sprites[2],
             sprites[3]});
    return sw;
  }
  static RectTransform& Knob(Engine::Component& sw) { return *sw.Owner().Find("Knob")->GetComponent<RectTransform>(); }
  static RectTransform& Target(Engine::Component& sw, bool on) {
    return *sw.Owner().Find(on ? "OnTarget" : "OffTarget")->GetComponent<RectTransform>();
  }
  // The knob sits exactly where the target says, with the sprites of that side.
  void ExpectShows(Engine::Component& sw, bool on) {
    // The comparisons are exact on purpose: a slide has to finish on the target's own values, not
    // merely close to them.
    RectTransform& knob = Knob(sw);
    RectTransform& target = Target(sw, on);
    EXPECT_EQ(knob.AnchorMin(), target.AnchorMin());
    EXPECT_EQ(knob.AnchorMax(), target.AnchorMax());
    EXPECT_EQ(knob.AnchoredPosition(), target.AnchoredPosition());
    EXPECT_EQ(sw.GetComponent<Image>()->GetSprite(), sprites[on ? 1 : 0]);
    EXPECT_EQ(knob.GetComponent<Image>()->GetSprite(), sprites[on ? 3 : 2]);
  }
  // Press and release arrive in one frame, and that frame also runs the first step of the slide
  // the tap starts.
  void Tap() { PointerFrame({Down({270, 480}), Up({270, 480})}); }
  // The marker stands in when no file could be read, so a test can compare the state before and
  // after even if nothing was saved yet.
  std::string SaveFile() const { return Engine::Files::ReadAll(dir.Path() + "/Prog/SData.json").value_or("<none>"); }
  Engine::Audio& AudioService() { return runtime->Service<Engine::Audio>(); }
  Engine::Sdk::Haptics& HapticsService() { return runtime->Service<Engine::Sdk::Haptics>(); }

  Engine::Testing::TempDir dir;
  Engine::Ui::Canvas* canvas = nullptr;
  std::vector<std::shared_ptr<Engine::Sprite>> sprites;
};

void WiredAudio::Set(Engine::AudioSource& source, std::shared_ptr<Engine::AudioClip> tap, float tapVolume,
                     std::shared_ptr<Engine::AudioClip> bubble, float bubbleVolume) {
  _source = source;
  _tapSound = {std::move(tap), tapVolume};
  _bubbleSound = {std::move(bubble), bubbleVolume};
}

// Sets the protected pattern directly, in place of the value a scene would author.
class WiredHapticButton : public HapticButton {
 public:
  void SetType(HapticPattern type) { _type = type; }
};

}  // namespace

namespace {

TEST_F(SettingsTest, ASwitchShowsTheStoredSettingAtOnceWhenActivated) {
  struct Case {
    bool HapticsOn;
  };
  // Both values are tried because a switch that ignored the save and showed its default side would
  // pass one of them.
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.HapticsOn);
    GameSaver::Of(*runtime).Save().Settings.HapticsOn = c.HapticsOn;
    auto& sw = MakeSwitch<HapticSettingButton>();
    sw.Owner().SetActive(true);
    ExpectShows(sw, c.HapticsOn);  // no frame has run: no slide
    SceneObject::Destroy(&sw.Owner());
    Frames(1);
  }
}

TEST_F(SettingsTest, ATapFlipsAndStoresTheSettingAndSlidesTheKnobOnRealTime) {
  auto& sw = MakeSwitch<HapticSettingButton>();
  sw.Owner().SetActive(true);
  // Nothing was stored beforehand, so this also pins the default: haptics start switched on.
  ExpectShows(sw, true);
  const Vec2 startMin = Knob(sw).AnchorMin();
  Engine::Time::SetTimeScale(0);  // the settings window pauses the game; the knob still slides

  Tap();
  EXPECT_FALSE(GameSaver::Of(*runtime).Save().Settings.HapticsOn);
  EXPECT_NE(SaveFile().find("\"HapticsOn\":false"), std::string::npos) << SaveFile();
  EXPECT_EQ(sw.GetComponent<Image>()->GetSprite(), sprites[0]) << "the sprites change at once";

  Frames(9);  // about half of the 0.3 s slide
  const Vec2 offMin = Target(sw, false).AnchorMin();
  const float x = Knob(sw).AnchorMin().x;
  EXPECT_LT(x, startMin.x);
  EXPECT_GT(x, offMin.x);
  // The knob travels from x = 1 to x = 0, so the middle is 0.5. The tolerance leaves room for the
  // step already taken in the tap's own frame.
  EXPECT_NEAR(x, (startMin.x + offMin.x) / 2, 0.1f);
  EXPECT_TRUE(sw.SlideRunning());

  // Together with the nine frames before, 21 frames make about 0.35 s, just past the 0.3 s slide.
  Frames(12);
  ExpectShows(sw, false);
  EXPECT_FALSE(sw.SlideRunning()) << "the handle is cleared at the end";
}

TEST_F(SettingsTest, ASecondTapStopsTheSlideAndSlidesBackFromWhereTheKnobIs) {
  auto& sw = MakeSwitch<HapticSettingButton>();
  sw.Owner().SetActive(true);
  Tap();
  Frames(6);
  const Vec2 midway = Knob(sw).AnchorMin();
  // The knob must be strictly between the sides here, otherwise the checks below could not tell a
  // slide that continues from one that starts at an edge.
  ASSERT_LT(midway.x, 1.0f);
  ASSERT_GT(midway.x, 0.0f);

  Tap();
  EXPECT_TRUE(GameSaver::Of(*runtime).Save().Settings.HapticsOn);
  // The tap's frame runs one slide step from the knob's anchors: it starts from where it was.
  EXPECT_NEAR(Knob(sw).AnchorMin().x, midway.x, 0.06f);
  // Equality is allowed because the first step may not have moved the knob yet; moving further
  // towards the off side is not.
  EXPECT_GE(Knob(sw).AnchorMin().x, midway.x);
  // Past the moment the first slide would have ended at the off side.
  Frames(14);
  EXPECT_GT(Knob(sw).AnchorMin().x, midway.x) << "the first slide is not pulling the knob back";
  // Twenty frames after the second tap, about 0.33 s, the slide back has ended as well.
  Frames(6);
  ExpectShows(sw, true);
}

TEST_F(SettingsTest, TheSoundPlayerAppliesTheSavedSettingOnItsFirstFrameWithoutSaving) {
  GameSaver::Of(*runtime).Save().Settings.SoundsOn = false;  // in memory only
  // Taken after the change in memory, so the comparison at the end shows that the player applied
  // the setting without writing it out.
  const std::string before = SaveFile();
  auto& object = ActiveScene().CreateObject("Sound");
  WiredAudio::Make(object, MakeClip("tap"), 1, MakeClip("bubble"), 1);
  EXPECT_EQ(AudioService().MasterVolume(), 1) << "not before its first frame";
  Frames(1);
  EXPECT_EQ(AudioService().MasterVolume(), 0);
  EXPECT_EQ(SaveFile(), before);
}

TEST_F(SettingsTest, TheSoundSwitchSetsTheMasterVolumeAndStoresTheSetting) {
  auto& object = ActiveScene().CreateObject("Sound");
  auto& audio = WiredAudio::Make(object, MakeClip("tap"), 1, MakeClip("bubble"), 1);
  auto& sw = MakeSwitch<AudioSettingButton>();
  // Hands over the player as the container would in a scene, before activation and thus before the
  // switch can be tapped.
  sw.Construct(audio);
  sw.Owner().SetActive(true);
  Frames(1);
  ExpectShows(sw, true);

  Tap();
  // Checked right after the tap, while the knob is still sliding: volume and save do not wait for
  // the animation.
  EXPECT_EQ(AudioService().MasterVolume(), 0);
  EXPECT_FALSE(GameSaver::Of(*runtime).Save().Settings.SoundsOn);
  EXPECT_NE(SaveFile().find("\"SoundsOn\":false"), std::string::npos);
  Frames(30);
  ExpectShows(sw, false);

  Tap();
  EXPECT_EQ(AudioService().MasterVolume(), 1);
  EXPECT_NE(SaveFile().find("\"SoundsOn\":true"), std::string::npos);
}

TEST_F(SettingsTest, OneShotsPlayOnlyWithSoundOnAndAClip) {
  auto tap = MakeClip("tap");
  auto bubble = MakeClip("bubble");
  auto chime = MakeClip("chime");
  auto& object = ActiveScene().CreateObject("Sound");
  auto& audio = WiredAudio::Make(object, tap, 0.5f, bubble, 0.8f);
  // A source volume other than 1 makes the multiplication visible: the tap plays at 0.5 * 0.5 =
  // 0.25, the bubble at 0.8 * 0.5 = 0.4 and the chime at 0.6 * 0.5 = 0.3.
  object.GetComponent<Engine::AudioSource>()->Volume = 0.5f;
  Frames(1);

  struct Case {
    const char* Call;
    bool SoundsOn;
    std::shared_ptr<Engine::AudioClip> Expected;  // null: nothing plays
    float Volume;
  };
  const Case cases[] = {
      {"Tap", true, tap, 0.25f},          {"Bubble", true, bubble, 0.4f},
      {"PlayOneShot", true, chime, 0.3f}, {"PlayOneShot without a clip", true, nullptr, 0},
      {"Tap", false, nullptr, 0},         {"Bubble", false, nullptr, 0},
      {"PlayOneShot", false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Call) + (c.SoundsOn ? " with sound on" : " with sound off"));
    GameSaver::Of(*runtime).Save().Settings.SoundsOn = c.SoundsOn;
    // Something else raised the master volume: the saved switch still decides.
    AudioService().SetMasterVolume(1);
    // Without this, the plays of earlier cases would be counted in this one.
    AudioService().ClearRecordedPlays();
    const std::string call = c.Call;
    if (call == "Tap") audio.Tap();
    if (call == "Bubble") audio.Bubble();
    if (call == "PlayOneShot") audio.PlayOneShot(chime, 0.6f);
    if (call == "PlayOneShot without a clip") audio.PlayOneShot(nullptr, 1);
    const auto& plays = AudioService().RecordedPlays();
    if (!c.Expected) {
      EXPECT_TRUE(plays.empty());
      continue;
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].Clip, c.Expected);
    EXPECT_FLOAT_EQ(plays[0].Volume, c.Volume) << "the pair's volume times the source's";
  }
}

TEST_F(SettingsTest, OneShotsOverlap) {
  auto& object = ActiveScene().CreateObject("Sound");
  // At 22050 samples a second this tap clip lasts one second. No frame runs between the calls, so
  // the later sounds start while the first still plays, and none may be dropped or merged.
  auto& audio = WiredAudio::Make(object, MakeClip("tap", 22050), 1, MakeClip("bubble"), 1);
  audio.Tap();
  audio.Tap();
  audio.Bubble();
  EXPECT_EQ(AudioService().RecordedPlays().size(), 3u);
}

TEST_F(SettingsTest, HapticsPlayOnlyWhileTheSwitchIsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    GameSaver::Of(*runtime).Save().Settings.HapticsOn = on;
    HapticsService().ClearRecorded();
    HapticsManager::Activate(*runtime, HapticPattern::LightImpact);
    HapticsManager::MainfestPermissionHolder(*runtime);
    std::vector<Engine::Sdk::HapticPlay> expected;
    // The frame number is copied from the recording because the test cannot know it in advance;
    // pattern, flags and order are what is really compared.
    if (on) expected.push_back({HapticPattern::LightImpact, false, false, HapticsService().Recorded().front().Frame});
    ASSERT_FALSE(HapticsService().Recorded().empty());
    // This entry is expected in both rounds. With the switch on there are two records, with it off
    // just this one.
    expected.push_back({HapticPattern::None, true, false, HapticsService().Recorded().back().Frame});
    EXPECT_EQ(HapticsService().Recorded(), expected) << "the plain vibration is not gated";
  }
}

TEST_F(SettingsTest, FeedbackButtonsFollowTheirSettings) {
  auto& sound = ActiveScene().CreateObject("Sound");
  auto tap = MakeClip("tap");
  auto& audio = WiredAudio::Make(sound, tap, 1, nullptr, 1);
  // Placed at the centre so that Tap() hits it, while the sound button lies 400 units higher and
  // needs its own point. Separate positions keep one click from triggering both.
  RectTransform& hapticRect = MakeElement<Image>(canvas->Owner(), "Haptic", {0, 0}, {200, 200});
  hapticRect.Owner().AddComponent<WiredHapticButton>().SetType(HapticPattern::Success);
  RectTransform& tapRect = MakeElement<Image>(canvas->Owner(), "TapSound", {0, 400}, {200, 200});
  // Kept inactive until Construct has supplied the player, so the button never becomes active
  // without one.
  tapRect.Owner().SetActive(false);
  tapRect.Owner().AddComponent<TapSoundButton>().Construct(audio);
  tapRect.Owner().SetActive(true);
  const Vec2 tapPoint{270, 480 + 200};  // 400 reference units above the centre, at half scale

  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    GameSaver::Of(*runtime).Save().Settings.HapticsOn = on;
    GameSaver::Of(*runtime).Save().Settings.SoundsOn = on;
    HapticsService().ClearRecorded();
    AudioService().ClearRecordedPlays();
    Tap();
    PointerFrame({Down(tapPoint), Up(tapPoint)});
    EXPECT_EQ(HapticsService().Recorded().size(), on ? 1u : 0u);
    // EXPECT_EQ lets the test go on after a failure, so the guard keeps the index off an empty
    // list. The audio check below uses ASSERT_EQ instead, which leaves the test.
    if (on && !HapticsService().Recorded().empty()) {
      EXPECT_EQ(HapticsService().Recorded()[0].Pattern, HapticPattern::Success);
    }
    ASSERT_EQ(AudioService().RecordedPlays().size(), on ? 1u : 0u);
    if (on) {
      EXPECT_EQ(AudioService().RecordedPlays()[0].Clip, tap);
    }
  }
}

TEST_F(SettingsTest, ASwitchWithoutItsPartsLogsAndStaysQuiet) {
  // Has to precede AddComponent: this object is active, so the missing parts are reported while
  // the component is being added, and the log is checked before a frame runs.
  ExpectErrors();
  RectTransform& rect = MakeElement<Image>(canvas->Owner(), "Bare", {0, 0}, {300, 120});
  rect.Owner().AddComponent<HapticSettingButton>();
  EXPECT_TRUE(log.ContainsError("lacks its background"));
  Tap();  // flips and stores the setting; nothing to show it on
  EXPECT_FALSE(GameSaver::Of(*runtime).Save().Settings.HapticsOn);
}

}  // namespace
