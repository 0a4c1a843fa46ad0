// Authored types of the UI control bases, the tween button, the settings switches, and the buttons
// that give sound and haptic feedback.
#include "engine/authoring/TypeRegistry.h"
#include "game/ui/AbstractButton.h"
#include "game/ui/AbstractSlider.h"
#include "game/ui/AbstractText.h"
#include "game/ui/AbstractToggle.h"
#include "game/ui/FeedbackButtons.h"
#include "game/ui/SettingButton.h"
#include "game/ui/ShowSounds.h"
#include "game/ui/TweensButton.h"

// Enters each type in the registry under a string name. Each base comes before the types that name
// it through Base, so keep that order when adding one.
void RegisterControlTypes(Engine::TypeRegistry& registry) {
  using namespace DarirUreDuvideder::UserInterfaceManager;
  // This type, AbstractSlider and AbstractToggle have a pure virtual reaction, so only subclasses
  // can be instantiated; AbstractText has none.
  registry.Register<AbstractButton>("AbstractButton");
  registry.Register<AbstractSlider>("AbstractSlider");
  registry.Register<AbstractToggle>("AbstractToggle");
  registry.Register<AbstractText>("AbstractText");
  registry.Register<DarirUreDuvideder::Tweens::TweensButton>("TweensButton");
  registry.Register<SettingButton>("SettingButton").Base<AbstractButton>();
  // Names only its direct parent; AbstractButton is reached through SettingButton, registered
  // above.
  registry.Register<AudioSettingButton>("AudioSettingButton").Base<SettingButton>();
  registry.Register<HapticSettingButton>("HapticSettingButton").Base<SettingButton>();
  registry.Register<HapticButton>("HapticButton").Base<AbstractButton>();
  registry.Register<TapSoundButton>("TapSoundButton").Base<AbstractButton>();
  registry.Register<ShowSounds>("ShowSounds");
}
