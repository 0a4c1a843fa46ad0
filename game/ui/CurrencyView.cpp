/*
 * Turns the events of one currency into label text, a tween and a red flash. Activation, balance
 * changes and landing coins all go through Retarget, which either shows the target at once or sets
 * up a count that OnUpdate advances. Show is the one place that writes the text.
 */
#include "game/ui/CurrencyView.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutGroup.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

void CurrencyView::Describe(Engine::TypeBuilder<CurrencyView>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractText>()
      .Field("_tween", &CurrencyView::_tween)
      .Field("_parent", &CurrencyView::_parent)
      .Field("_type", &CurrencyView::_type)
      .Field("_str", &CurrencyView::_str)
      .Field("_countDuration", &CurrencyView::_countDuration);
}

void CurrencyView::OnCreate() {
  AbstractText::OnCreate();
  // Read before any flash can colour the label; activation and the end of a flash restore it.
  if (Engine::Ui::Text* text = _text.Get()) _defaultColor = text->GetColor();
}

void CurrencyView::OnActivate() {
  // A flash cut short by a deactivation leaves the label red; it starts over in its own colour.
  if (Engine::Ui::Text* text = _text.Get()) text->SetColor(_defaultColor);
  Retarget(true);
  Currency::onValueChange.Of(GetRuntime()).Add(this, &CurrencyView::OnValueChange);
  Currency::onNotEnoughCurrency.Of(GetRuntime()).Add(this, &CurrencyView::OnNotEnoughMoney);
}

void CurrencyView::OnDeactivate() {
  Currency::onValueChange.Of(GetRuntime()).Remove(this, &CurrencyView::OnValueChange);
  Currency::onNotEnoughCurrency.Of(GetRuntime()).Remove(this, &CurrencyView::OnNotEnoughMoney);
}

void CurrencyView::OnValueChange(CurrencyType type) {
  if (type != _type) return;
  // Coins held back at once do not move the number: nothing to pop for yet.
  const bool moves = Target() != (_counting ? _countTo : _shownValue);
  // Must run before Retarget, which overwrites the values `moves` was compared with. With 100
  // shown, holding 50 and then paying 50 leaves the target at 100, so nothing pops.
  if (auto* tween = _tween.Get(); tween != nullptr && moves) tween->Execute(true);
  Retarget(false);
}

void CurrencyView::OnNotEnoughMoney(CurrencyType type) {
  if (type != _type || _tween.Get() == nullptr) return;
  // The old flash must not live on, or its end would restore the colour in the middle of the new
  // one.
  _coroutine.Stop();
  _coroutine = Engine::StartTask(*this, NotEnoughCurrencyCoroutine(), "CurrencyView flash");
}

int CurrencyView::Target() const {
  // Subtracted in 64 bits, since a very low balance less the held coins can pass the end of int.
  const std::int64_t target = static_cast<std::int64_t>(Currency::GetValue(GetRuntime(), _type)) - _held;
  return static_cast<int>(std::clamp<std::int64_t>(target, INT_MIN, INT_MAX));
}

void CurrencyView::Retarget(bool now) {
  const int target = Target();
  if (now || !(_countDuration > 0) || target <= _shownValue) {
    _counting = false;
    Show(target);
    return;
  }
  // A count under way restarts from the number now on the label, with the full duration: at 150 on
  // the way to 200, a new target of 300 counts from 150 to 300.
  _countFrom = _shownValue;
  _countTo = target;
  _countStart = Engine::Time::UnscaledTime();
  _counting = true;
}

void CurrencyView::Hold(int amount, float releaseAfter) {
  if (amount <= 0) return;
  _held = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(_held) + amount, INT_MAX));
  // The new time replaces an earlier one and applies to the whole held amount.
  _releaseAt = Engine::Time::UnscaledTime() + (releaseAfter > 0 ? releaseAfter : 0.0f);
  // The number stays where it is: the coins held are those being paid now.
}

int CurrencyView::TakeHeld() {
  // Only the timer is cleared. _held stays, so the number does not move until Land is called.
  _releaseAt = -1;
  return _held;
}

void CurrencyView::Land(int amount) {
  if (amount <= 0 || _held <= 0) return;
  _held -= std::min(amount, _held);
  // After a partial landing the timer keeps running for the rest.
  if (_held == 0) _releaseAt = -1;
  // An inactive view only updates its held amount; OnActivate shows the result.
  if (!IsActiveAndEnabled()) return;
  if (auto* tween = _tween.Get()) tween->Execute(true);
  Retarget(false);
}

void CurrencyView::OnUpdate() {
  if (_releaseAt >= 0 && Engine::Time::UnscaledTime() >= _releaseAt) {
    _releaseAt = -1;
    Land(_held);
  }
  if (!_counting) return;
  const float t = (Engine::Time::UnscaledTime() - _countStart) / _countDuration;
  // Written as a negation so that NaN ends the count too, as 0/0 gives if the duration is set to 0
  // meanwhile.
  if (!(t < 1)) {
    _counting = false;
    Show(_countTo);
    return;
  }
  // From 100 to 110 at t = 0.25 this is 102.5, shown as 102. Rounding down keeps the target itself
  // for the end of the count.
  const double value = _countFrom + (static_cast<double>(_countTo) - _countFrom) * static_cast<double>(t);
  const int shown = static_cast<int>(std::floor(value));
  if (shown != _shownValue) Show(shown);
}

void CurrencyView::Show(int value) {
  // Stored even without a label, so counting and comparisons still work.
  _shownValue = value;
  Engine::Ui::Text* text = _text.Get();
  if (text == nullptr) return;
  try {
    // The format is known only at run time, so a bad one throws here instead of failing to
    // compile.
    text->SetText(fmt::format(fmt::runtime(_str), value));
  } catch (const fmt::format_error& error) {
    if (!_formatReported)
      Engine::Log::Error("CurrencyView on '{}': the format \"{}\" does not read: {}", Owner().Name(), _str,
                         error.what());
    _formatReported = true;
    text->SetText(_str);
  }
  if (Engine::Ui::RectTransform* parent = _parent.Get()) Engine::Ui::LayoutGroup::ForceRebuild(*parent);
}

Engine::FrameTask CurrencyView::NotEnoughCurrencyCoroutine() {
  DarirUreDuvideder::Tweens::AbstractTween* tween = _tween.Get();
  if (tween == nullptr) co_return;
  tween->Execute(true);
  const float duration = tween->Duration();
  if (Engine::Ui::Text* text = _text.Get()) text->SetColor({1, 0, 0, 1});
  // The duration was copied before the wait, and the label is fetched again after it, because
  // either object may be destroyed meanwhile.
  co_await Engine::Wait::RealSeconds(duration);
  if (Engine::Ui::Text* text = _text.Get()) text->SetColor(_defaultColor);
  _coroutine.Reset();
}
