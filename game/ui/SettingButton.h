#pragma once
// The settings switches: a button with a background and a round knob whose sprites and knob
// position show a stored on/off setting. A tap flips the setting and slides the knob to the other
// side over _animDuration seconds of real time (so it also slides while the game is paused); on
// activation the knob jumps to the stored state at once. A second tap during a slide stops it and
// slides back from wherever the knob is.
//
// Subclasses say where the setting lives through the `_isOn` property (read and write).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/device/AudioManager.h"
#include "game/ui/AbstractButton.h"

#include <memory>

class SettingButton : public DarirUreDuvideder::UserInterfaceManager::AbstractButton {
 public:
  static void Describe(Engine::TypeBuilder<SettingButton>& t);

  // Step of the knob slide, in seconds of real time.
  static constexpr float DELTA = 1.0f / 60.0f;

 protected:
  void OnActivate() override;
  void OnButtonClick() override;
  // The setting shown.
  [[nodiscard]] virtual bool _isOn() const = 0;  // NOLINT(readability-identifier-naming)
  virtual void _isOn(bool value) = 0;            // NOLINT(readability-identifier-naming)

  // Stops a running slide and starts a new one: instantly when `silent`, else over _animDuration.
  void AnimSlider(bool silent);
  // The slide towards the side of the current setting; `duration` in seconds of real time.
  Engine::FrameTask Anim(float duration);

  // The knob's rectangle (null when the knob is missing).
  [[nodiscard]] Engine::Ui::RectTransform* _rect() const;  // NOLINT(readability-identifier-naming)

  Engine::Ref<Engine::Ui::Image> _back;
  Engine::Ref<Engine::Ui::Image> _circle;
  std::shared_ptr<Engine::Sprite> _offBack;
  std::shared_ptr<Engine::Sprite> _onBack;
  std::shared_ptr<Engine::Sprite> _offCircle;
  std::shared_ptr<Engine::Sprite> _onCircle;
  Engine::Ref<Engine::Ui::RectTransform> _offTarget;
  Engine::Ref<Engine::Ui::RectTransform> _onTarget;
  float _animDuration = 0.3f;
  Engine::TaskHandle _coroutine;
};

// The sound switch: shows the saved sound setting and changes it through the scene's sound player,
// which also applies it to the master volume.
class AudioSettingButton : public SettingButton {
 public:
  static void Describe(Engine::TypeBuilder<AudioSettingButton>& t);
  void Construct(AudioManager& audioManager) { _audioManager = audioManager; }

 protected:
  [[nodiscard]] bool _isOn() const override;  // NOLINT(readability-identifier-naming)
  void _isOn(bool value) override;            // NOLINT(readability-identifier-naming)

 private:
  Engine::Ref<AudioManager> _audioManager;
};

// The haptics switch: shows and stores the saved haptics setting.
class HapticSettingButton : public SettingButton {
 public:
  static void Describe(Engine::TypeBuilder<HapticSettingButton>&) {}

 protected:
  [[nodiscard]] bool _isOn() const override;  // NOLINT(readability-identifier-naming)
  void _isOn(bool value) override;            // NOLINT(readability-identifier-naming)
};
