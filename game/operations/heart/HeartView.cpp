/*
 * Runs the monitor as a loop that feeds itself: the end of the mask tween calls ResetTween, which
 * shows the chosen trace, starts its sound and haptics, and plays both tweens again. ShowRhythm
 * only stores the choice in _nextView, so the picture and the beat change together at a sweep's
 * start. _wasBeating carries the previous sweep's kind over to the next one.
 */
#include "game/operations/heart/HeartView.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/sdk/Haptics.h"
#include "engine/ui/Image.h"
#include "game/device/HapticsManager.h"

void HeartView::Construct(Engine::Di::Container& container) {
  _audio = container.TryResolve<AudioManager>(Name()).get();
}

void HeartView::OnCreate() {
  if (auto* mask = _maskTween.Get()) {
    mask->onComplete.Add(this, &HeartView::ResetTween);
  } else {
    Engine::Log::Error("HeartView '{}' has no sweep tween: the monitor will not sweep", Name());
  }
  _nextView = _inactive;
  if (Engine::Ui::Image* image = _view.Get()) image->SetSprite(_inactive);
}

void HeartView::OnDestroy() {
  if (auto* mask = _maskTween.Get()) mask->onComplete.Remove(this, &HeartView::ResetTween);
}

// Leaves the trace and the beat alone: the first sweep shows the flat sprite set in OnCreate, and
// a choice made meanwhile waits for ResetTween.
void HeartView::StartAnimation() {
  if (auto* mask = _maskTween.Get()) mask->Execute(true);
  if (auto* cardio = _cardioTween.Get()) cardio->Execute(true);
}

void HeartView::Stop() {
  if (auto* mask = _maskTween.Get()) mask->Stop();
}

// Can be called many times during one sweep; the last choice before the sweep ends wins.
void HeartView::ShowRhythm(bool isShowing) {
  _nextView = isShowing ? _active : _inactive;
}

void HeartView::ShowNow(bool beating) {
  // The choice must be stored first, because ResetTween reads _nextView.
  ShowRhythm(beating);
  ResetTween();
}

std::shared_ptr<Engine::Sprite> HeartView::ShownTrace() const {
  const Engine::Ui::Image* image = _view.Get();
  return image != nullptr ? image->GetSprite() : nullptr;
}

void HeartView::ResetTween() {
  // Without an _active sprite this is false even after ShowRhythm(true), so such a sweep has no
  // beat.
  const bool beating = IsActiveTraceNext();
  if (beating) {
    _heartBeat = Engine::StartTask(*this, HeartBeat(), "Heart beat");
  } else if (_wasBeating) {
    // Reached only on the change from beating to flat: for sweeps flat, beating, beating, flat,
    // flat the tone plays once, at the fourth. _wasBeating must therefore be updated after this
    // test.
    PlaySound(_flatSound);
  }
  _wasBeating = beating;
  if (Engine::Ui::Image* image = _view.Get()) image->SetSprite(_nextView);
  if (auto* mask = _maskTween.Get()) mask->Execute(true);
  if (auto* cardio = _cardioTween.Get()) cardio->Execute(true);
}

Engine::FrameTask HeartView::HeartBeat() {
  co_await Engine::Wait::Seconds(FIRST_BEAT_DELAY);
  HapticsManager::Activate(GetRuntime(), Engine::Sdk::HapticPattern::LightImpact);
  PlaySound(_beepSound);
  // Counted from the first pulse, not from the start of the sweep.
  co_await Engine::Wait::Seconds(SECOND_BEAT_DELAY);
  HapticsManager::Activate(GetRuntime(), Engine::Sdk::HapticPattern::LightImpact);
}

void HeartView::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip) const {
  if (!clip) return;
  if (AudioManager* audio = _audio.Get()) audio->PlayOneShot(clip, _soundVolume);
}

void HeartView::Describe(Engine::TypeBuilder<HeartView>& t) {
  t.Field("_maskTween", &HeartView::_maskTween)
      .Field("_cardioTween", &HeartView::_cardioTween)
      .Field("_view", &HeartView::_view)
      .Field("_inactive", &HeartView::_inactive)
      .Field("_active", &HeartView::_active)
      .Field("_beepSound", &HeartView::_beepSound)
      .Field("_flatSound", &HeartView::_flatSound)
      .Field("_soundVolume", &HeartView::_soundVolume);
  t.Inject(&HeartView::Construct);
}
