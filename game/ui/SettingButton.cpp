/*
 * Shows a stored on/off setting as a sliding switch. A click writes the flipped value through the
 * subclass's _isOn, and the slide then reads the setting back, so the knob follows what was really
 * stored. AnimSlider keeps the current slide in _coroutine; Anim swaps the sprites first and then
 * moves the knob's anchors step by step.
 */
#include "game/ui/SettingButton.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/save/GameSaver.h"

#include <algorithm>

namespace {

Engine::Vec2 Lerp(Engine::Vec2 from, Engine::Vec2 to, float f) {
  return from + (to - from) * f;
}

}  // namespace

void SettingButton::Describe(Engine::TypeBuilder<SettingButton>& t) {
  t.Field("_back", &SettingButton::_back)
      .Field("_circle", &SettingButton::_circle)
      .Field("_offBack", &SettingButton::_offBack)
      .Field("_onBack", &SettingButton::_onBack)
      .Field("_offCircle", &SettingButton::_offCircle)
      .Field("_onCircle", &SettingButton::_onCircle)
      .Field("_offTarget", &SettingButton::_offTarget)
      .Field("_onTarget", &SettingButton::_onTarget)
      .Field("_animDuration", &SettingButton::_animDuration);
}

void SettingButton::OnActivate() {
  AbstractButton::OnActivate();
  AnimSlider(true);
}

void SettingButton::OnButtonClick() {
  // The write comes before the slide because Anim reads the setting just once; in the other order
  // it could head for the old side.
  _isOn(!_isOn());
  AnimSlider(false);
}

Engine::Ui::RectTransform* SettingButton::_rect() const {
  Engine::Ui::Image* circle = _circle.Get();
  return circle != nullptr ? circle->GetComponent<Engine::Ui::RectTransform>() : nullptr;
}

void SettingButton::AnimSlider(bool silent) {
  // Two slides running together would both write the knob's anchors.
  _coroutine.Stop();
  _coroutine = Engine::StartTask(*this, Anim(silent ? 0.0f : _animDuration), "SettingButton slide");
}

Engine::FrameTask SettingButton::Anim(float duration) {
  const bool on = _isOn();
  Engine::Ref<Engine::Ui::RectTransform> rect = _rect();
  Engine::Ref<Engine::Ui::RectTransform> target = on ? _onTarget : _offTarget;
  // A non-null rect also proves that _circle is set, since _rect() gets it from there, so _circle
  // is used below without its own check.
  if (!_back || !rect || !target) {
    Engine::Log::Error("SettingButton on '{}' lacks its background, knob or knob targets; it shows nothing",
                       Owner().Name());
    co_return;
  }
  _back->SetSprite(on ? _onBack : _offBack);
  _circle->SetSprite(on ? _onCircle : _offCircle);

  const Engine::Vec2 position = target->AnchoredPosition();
  const Engine::Vec2 startMin = rect->AnchorMin();
  const Engine::Vec2 startMax = rect->AnchorMax();
  // A bad authored duration (negative, NaN) behaves as an instant switch.
  if (!(duration > 0)) duration = 0;
  // A duration of 0 still runs one pass with f = 1, which puts the knob on its target before the
  // first wait.
  for (float t = 0; t <= duration; t += DELTA) {
    const float f = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
    rect->SetAnchors(Lerp(startMin, target->AnchorMin(), f), Lerp(startMax, target->AnchorMax(), f));
    rect->SetAnchoredPosition(position);
    co_await Engine::Wait::RealSeconds(DELTA);
    // The knob or its target may have been destroyed during the wait.
    if (!rect || !target) co_return;
  }
  // Steps need not land on the duration: with 0.04 s the last one is at about 0.033, f = 0.83, so
  // the end position is set outright.
  rect->SetAnchors(target->AnchorMin(), target->AnchorMax());
  rect->SetAnchoredPosition(target->AnchoredPosition());
  _coroutine.Reset();
}

void AudioSettingButton::Describe(Engine::TypeBuilder<AudioSettingButton>& t) {
  t.Inject(&AudioSettingButton::Construct);
}

bool AudioSettingButton::_isOn() const {
  return GameSaver::Of(GetRuntime()).Save().Settings.SoundsOn;
}

// Without a player nothing is stored, so the slide that follows reads the old value and the knob
// keeps its side.
void AudioSettingButton::_isOn(bool value) {
  if (AudioManager* audio = _audioManager.Get()) {
    audio->SetVolume(value, true);
  } else {
    Engine::Log::Error("AudioSettingButton on '{}' has no sound player; the sound setting stays as it is",
                       Owner().Name());
  }
}

bool HapticSettingButton::_isOn() const {
  return GameSaver::Of(GetRuntime()).Save().Settings.HapticsOn;
}

// Changes the save record in place first, then reports the change to the saver.
void HapticSettingButton::_isOn(bool value) {
  GameSaver::Of(GetRuntime()).Save().Settings.HapticsOn = value;
  GameSaver::Of(GetRuntime()).SaveChanged();
}
