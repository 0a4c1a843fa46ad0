#include "game/ui/CurrencyView.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"

#include <fmt/format.h>

void CurrencyView::Describe(Engine::TypeBuilder<CurrencyView>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractText>()
      .Field("_tween", &CurrencyView::_tween)
      .Field("_parent", &CurrencyView::_parent)
      .Field("_type", &CurrencyView::_type)
      .Field("_str", &CurrencyView::_str);
}

void CurrencyView::OnCreate() {
  AbstractText::OnCreate();
  if (Engine::Ui::Text* text = _text.Get()) _defaultColor = text->GetColor();
}

void CurrencyView::OnActivate() {
  // A flash cut short by a deactivation leaves the label red; it starts over in its own colour.
  if (Engine::Ui::Text* text = _text.Get()) text->SetColor(_defaultColor);
  Refresh();
  Currency::onValueChange.Of(GetRuntime()).Add(this, &CurrencyView::OnValueChange);
  Currency::onNotEnoughCurrency.Of(GetRuntime()).Add(this, &CurrencyView::OnNotEnoughMoney);
}

void CurrencyView::OnDeactivate() {
  Currency::onValueChange.Of(GetRuntime()).Remove(this, &CurrencyView::OnValueChange);
  Currency::onNotEnoughCurrency.Of(GetRuntime()).Remove(this, &CurrencyView::OnNotEnoughMoney);
}

void CurrencyView::OnValueChange(CurrencyType type) {
  if (type != _type) return;
  if (auto* tween = _tween.Get()) tween->Execute(true);
  Refresh();
}

void CurrencyView::OnNotEnoughMoney(CurrencyType type) {
  if (type != _type || _tween.Get() == nullptr) return;
  _coroutine.Stop();
  _coroutine = Engine::StartTask(*this, NotEnoughCurrencyCoroutine(), "CurrencyView flash");
}

void CurrencyView::Refresh() {
  Engine::Ui::Text* text = _text.Get();
  if (text == nullptr) return;
  const int value = Currency::GetValue(GetRuntime(), _type);
  try {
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
  co_await Engine::Wait::RealSeconds(duration);
  if (Engine::Ui::Text* text = _text.Get()) text->SetColor(_defaultColor);
  _coroutine.Reset();
}
