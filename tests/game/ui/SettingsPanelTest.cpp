/*
 * Loads a whole settings panel from scene text and plays it through pointer taps, to show that
 * authored references, injected services and stored settings meet correctly. The fixture registers
 * the types, installs fresh settings and makes the scene source return PANEL. The test then loads
 * the scene, taps controls by their canvas position and reads the results from the audio and
 * haptics recorders, the save data and the knob sprites. Settings that the panel should start with
 * must be stored before the scene is loaded.
 */
#include "engine/audio/Audio.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/di/Di.h"
#include "engine/render/Sprite.h"
#include "engine/sdk/Haptics.h"
#include "game/GameTypes.h"
#include "game/save/GameSaver.h"
#include "tests/engine/ui/UiTestFixture.h"

#include <filesystem>
#include <string>

namespace {

using Engine::Vec2;
using Engine::Sdk::HapticPattern;

// A settings panel as a scene authors it: the sound player bound by its installer, the two
// switches with the game's art, and a button that answers with a pattern and the tap sound.
const char* const PANEL = R"({"objects": [
  {"id": "ctx", "name": "Context", "components": [
    {"type": "Di.SceneContext", "_installers": ["#ctx:AudioManagerInstaller"]},
    {"type": "AudioManagerInstaller", "_audioManager": "#sound:AudioManager"}]},
  {"id": "sound", "name": "Sound", "components": [
    {"type": "AudioSource"},
    {"type": "AudioManager", "_source": "#sound:AudioSource",
     "_tapSound": {"Clip": "sounds/tap.wav", "Volume": 0.7}, "_bubbleSound": {"Clip": "sounds/bubble.wav"}}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}]},
  {"id": "soundSwitch", "name": "SoundSwitch", "parent": "canvas", "components": [
    {"type": "RectTransform", "_anchorMin": [0.5, 0.5], "_anchorMax": [0.5, 0.5], "_anchoredPosition": [0, 200], "_sizeDelta": [240, 128]},
    {"type": "Image", "_sprite": "art/ui/switch-back-on.svg"},
    {"type": "Button"},
    {"type": "AudioSettingButton", "_back": "#soundSwitch:Image", "_circle": "#soundKnob:Image",
     "_offBack": "art/ui/switch-back-off.svg", "_onBack": "art/ui/switch-back-on.svg",
     "_offCircle": "art/ui/switch-knob-off.svg", "_onCircle": "art/ui/switch-knob-on.svg",
     "_offTarget": "#soundOff:RectTransform", "_onTarget": "#soundOn:RectTransform", "_animDuration": 0.2}]},
  {"id": "soundOff", "name": "Off", "parent": "soundSwitch", "components": [
    {"type": "RectTransform", "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5], "_anchoredPosition": [64, 0], "_sizeDelta": [104, 104]}]},
  {"id": "soundOn", "name": "On", "parent": "soundSwitch", "components": [
    {"type": "RectTransform", "_anchorMin": [1, 0.5], "_anchorMax": [1, 0.5], "_anchoredPosition": [-64, 0], "_sizeDelta": [104, 104]}]},
  {"id": "soundKnob", "name": "Knob", "parent": "soundSwitch", "components": [
    {"type": "RectTransform", "_sizeDelta": [104, 104]}, {"type": "Image", "_raycastTarget": false}]},
  {"id": "hapticSwitch", "name": "HapticSwitch", "parent": "canvas", "components": [
    {"type": "RectTransform", "_anchorMin": [0.5, 0.5], "_anchorMax": [0.5, 0.5], "_anchoredPosition": [0, -200], "_sizeDelta": [240, 128]},
    {"type": "Image"},
    {"type": "Button"},
    {"type": "HapticSettingButton", "_back": "#hapticSwitch:Image", "_circle": "#hapticKnob:Image",
     "_offBack": "art/ui/switch-back-off.svg", "_onBack": "art/ui/switch-back-on.svg",
     "_offCircle": "art/ui/switch-knob-off.svg", "_onCircle": "art/ui/switch-knob-on.svg",
     "_offTarget": "#hapticOff:RectTransform", "_onTarget": "#hapticOn:RectTransform"}]},
  {"id": "hapticOff", "name": "Off", "parent": "hapticSwitch", "components": [
    {"type": "RectTransform", "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5], "_anchoredPosition": [64, 0], "_sizeDelta": [104, 104]}]},
  {"id": "hapticOn", "name": "On", "parent": "hapticSwitch", "components": [
    {"type": "RectTransform", "_anchorMin": [1, 0.5], "_anchorMax": [1, 0.5], "_anchoredPosition": [-64, 0], "_sizeDelta": [104, 104]}]},
  {"id": "hapticKnob", "name": "Knob", "parent": "hapticSwitch", "components": [
    {"type": "RectTransform", "_sizeDelta": [104, 104]}, {"type": "Image", "_raycastTarget": false}]},
  {"id": "feedback", "name": "Feedback", "parent": "canvas", "components": [
    {"type": "RectTransform", "_anchorMin": [0.5, 0.5], "_anchorMax": [0.5, 0.5], "_anchoredPosition": [0, -600], "_sizeDelta": [300, 160]},
    {"type": "Image"},
    {"type": "Button"},
    {"type": "HapticButton", "_type": "Success"},
    {"type": "TapSoundButton"}]}
]})";

// Serves PANEL as the scene and translates its layout into taps. Positions passed to TapAt must
// match the _anchoredPosition values in the JSON: 200 for the sound switch, -200 for the haptic
// switch and -600 for the feedback button.
class SettingsPanelTest : public Engine::Ui::Testing::UiTest {
 protected:
  SettingsPanelTest() {
    // The types must be registered before a scene loads, because the loader creates components
    // from the type names in the JSON.
    RegisterGameAndEngineTypes();
    runtime->DataDir = dir.Path();
    // A settings object made here keeps the test independent of project settings; the switches
    // then start from the default save data.
    GameSaver::Of(*runtime).SetSettingsForTests(std::make_shared<Brivan::GameSaver::GameSaverSettings>());
    Engine::Application::SetDevelopmentBuildOverride(1);
    (void)runtime->Service<Engine::Di::ProjectContext>();
    // The source ignores the requested scene name, so any name passed to LoadSceneNow yields this
    // panel. It parses the text anew on each call, which gives the caller objects it can own.
    runtime->SetSceneSource(
        [this](const std::string&) -> std::optional<std::vector<std::unique_ptr<Engine::SceneObject>>> {
          return Engine::SceneLoader::LoadText(PANEL, "scenes/SettingsPanel.json", Engine::TypeRegistry::Global(),
                                               &runtime->Service<Engine::AssetCache>());
        });
  }

  // The screen point of a control placed at `position` reference units from the canvas centre.
  void TapAt(Vec2 position) {
    // One reference unit is half a pixel here and (270, 480) is the canvas centre, so {0, -600}
    // lands on pixel (270, 180). Press and release share one frame, which makes a complete click.
    const Vec2 at = Vec2(270, 480) + position * 0.5f;
    PointerFrame({Down(at), Up(at)});
  }
  const std::string& KnobArt(const char* switchName) {
    auto* knob = ActiveScene().Find("Canvas")->Find(switchName)->Find("Knob");
    // The function returns a reference, so the fallback text has to be static to outlive the call.
    static const std::string NONE = "<none>";
    const auto& sprite = knob->GetComponent<Engine::Ui::Image>()->GetSprite();
    return sprite ? sprite->AssetPath() : NONE;
  }

  Engine::Testing::TempDir dir;
};

TEST_F(SettingsPanelTest, AnAuthoredPanelIsWiredThroughTheScenesContainer) {
  // Only haptics are switched off; sound keeps its default. The two knobs therefore have to start
  // on different sides, which would reveal a switch that reads the other's setting.
  GameSaver::Of(*runtime).Save().Settings.HapticsOn = false;
  ASSERT_TRUE(runtime->LoadSceneNow("SettingsPanel"));
  Frames(1);
  EXPECT_EQ(KnobArt("SoundSwitch"), "art/ui/switch-knob-on.svg");
  EXPECT_EQ(KnobArt("HapticSwitch"), "art/ui/switch-knob-off.svg");
  auto& audio = runtime->Service<Engine::Audio>();
  auto& haptics = runtime->Service<Engine::Sdk::Haptics>();

  // The feedback button carries both HapticButton and TapSoundButton, so this one tap exercises
  // both settings.
  TapAt({0, -600});
  // The JSON gives TapSoundButton no reference to the player. It can reach it only through the
  // binding made by AudioManagerInstaller, so a recorded play proves the injection.
  ASSERT_EQ(audio.RecordedPlays().size(), 1u) << "the injected sound player played the tap";
  EXPECT_EQ(audio.RecordedPlays()[0].Clip->AssetPath(), "sounds/tap.wav");
  EXPECT_FLOAT_EQ(audio.RecordedPlays()[0].Volume, 0.7f);
  EXPECT_TRUE(haptics.Recorded().empty()) << "haptics are off";

  TapAt({0, 200});   // sound off
  TapAt({0, -200});  // haptics on
  EXPECT_EQ(audio.MasterVolume(), 0);
  EXPECT_FALSE(GameSaver::Of(*runtime).Save().Settings.SoundsOn);
  EXPECT_TRUE(GameSaver::Of(*runtime).Save().Settings.HapticsOn);
  // Thirty frames are about half a second, longer than the 0.2 s authored for the sound switch.
  Frames(30);
  EXPECT_EQ(KnobArt("SoundSwitch"), "art/ui/switch-knob-off.svg");
  EXPECT_EQ(KnobArt("HapticSwitch"), "art/ui/switch-knob-on.svg");

  // The first tap's sound is still recorded and would hide whether the next tap plays anything.
  audio.ClearRecordedPlays();
  TapAt({0, -600});
  EXPECT_TRUE(audio.RecordedPlays().empty()) << "sound is off";
  // The haptics recorder was empty before and is not cleared, so a count of one also shows that
  // tapping the two switches played no pattern.
  ASSERT_EQ(haptics.Recorded().size(), 1u);
  EXPECT_EQ(haptics.Recorded()[0].Pattern, HapticPattern::Success) << "the authored pattern";
}

}  // namespace
