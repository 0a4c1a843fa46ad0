/*
 * Floats the paid coins over the patient as a pooled text that rises and fades. LevelReward's
 * OnRewardPaid calls Show, which borrows a label, fills it and starts a tween; each tick goes to
 * Place, and the end goes to Finish, which returns the label. At most one label is out at a time,
 * held in _current.
 */
#include "game/flow/RewardLabel.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelReward.h"
#include "game/operations/OperationsManager.h"

#include <fmt/format.h>

void RewardLabel::Construct(Engine::Di::Container& container, std::shared_ptr<LevelNotifier> levelNotifier) {
  // Resolved by name and allowed to be absent: the error is then reported at the first payout, not
  // at injection.
  _pool = container.TryResolve<DarirUreDuvideder::ObjectPool::IObjectPool>("RewardLabel");
  _levelNotifier = std::move(levelNotifier);
}

void RewardLabel::Describe(Engine::TypeBuilder<RewardLabel>& t) {
  t.Field("_reward", &RewardLabel::_reward)
      .Field("_label", &RewardLabel::_label)
      .Field("_str", &RewardLabel::_str)
      .Field("_offset", &RewardLabel::_offset)
      .Field("_rise", &RewardLabel::_rise)
      .Field("_duration", &RewardLabel::_duration)
      .Field("_fade", &RewardLabel::_fade);
  t.Inject(&RewardLabel::Construct);
}

void RewardLabel::OnStart() {
  // An unset reference falls back to the LevelReward on the same object.
  if (_reward.IsEmpty()) _reward = Engine::Ref<LevelReward>(GetComponent<LevelReward>());
  LevelReward* reward = _reward.Get();
  if (reward == nullptr) {
    Engine::Log::Error("RewardLabel on '{}' has no LevelReward to follow", Owner().Name());
    return;
  }
  reward->OnRewardPaid.Add(this, &RewardLabel::Show);
  _subscribed = true;
}

void RewardLabel::OnDestroy() {
  // The tween's callbacks capture this object, so they must not run after it is gone.
  _tween.Kill();
  if (LevelReward* reward = _reward.Get(); reward != nullptr && _subscribed)
    reward->OnRewardPaid.Remove(this, &RewardLabel::Show);
  _subscribed = false;
}

std::string RewardLabel::TextFor(int coins) const {
  try {
    // A format of "+{0}" with 25 coins gives "+25".
    return fmt::format(fmt::runtime(_str), coins);
  } catch (const fmt::format_error& error) {
    if (!_formatReported)
      Engine::Log::Error("RewardLabel on '{}': the format \"{}\" does not read: {}", Owner().Name(), _str,
                         error.what());
    _formatReported = true;
    return _str;
  }
}

void RewardLabel::Show(int coins) {
  if (coins <= 0) return;
  if (!_pool || !_label) {
    if (!_missingReported)
      Engine::Log::Error("RewardLabel on '{}': no {}; the reward is not shown over the patient", Owner().Name(),
                         _pool ? "label template" : "object pool");
    _missingReported = true;
    return;
  }
  // A payout during an earlier rise sends that label back first; otherwise overwriting _current
  // would lose it to the pool.
  Finish();
  Engine::SceneObject* object = _pool->GetObject(_label, false, nullptr);
  if (object == nullptr) return;
  TextEffect* label = object->GetComponent<TextEffect>();
  if (label == nullptr) {
    Engine::Log::Error("RewardLabel on '{}': the label template has no TextEffect", Owner().Name());
    // Returned directly, because _current is not set yet and Finish would not find it.
    _pool->ReturnObject(object);
    return;
  }
  _current = Engine::Ref<TextEffect>(label);
  object->SetActive(true);
  label->Spawn(TextFor(coins));
  if (const Engine::Ui::Text* text = label->Label()) _color = text->GetColor();
  // It follows this patient, also when the next one pushes it off the table.
  OperationsManager* patient = _levelNotifier ? _levelNotifier->Manager() : nullptr;
  _patient = Engine::Ref<Engine::Transform>(patient != nullptr ? &patient->GetTransform() : nullptr);
  // Without a current patient the label rises from this object's own position.
  _anchor = patient != nullptr ? patient->GetTransform().Position() : GetTransform().Position();
  // Places the label now, so it is not seen at its old position before the first tick.
  Place(0);
  // The ease is linear because Place shapes the rise and the fade itself and needs t as the plain
  // share of _duration. Unscaled time keeps the label moving when the game is slowed or paused.
  _tween = Engine::Tween::To<float>(
               *this, [] { return 0.0f; }, [this](const float& t) { Place(t); }, 1.0f, _duration)
               .SetEase(Engine::Ease::Linear)
               .SetIgnoreTimeScale(true)
               .OnComplete([this] { Finish(); });
}

void RewardLabel::Place(float t) {
  TextEffect* label = _current.Get();
  if (label == nullptr) return;
  // Kept over the patient while the camera settles; it is the text that rises.
  if (const Engine::Transform* patient = _patient.Get()) _anchor = patient->Position();
  // Once the patient is gone _anchor keeps its last position, and the label ends its rise there.
  label->SetPosition(_anchor + _offset);
  // Halfway through, at t = 0.5, the label has already risen 0.75 of _rise.
  const float rise = 1 - (1 - t) * (1 - t);  // quick at first, slowing as it goes
  if (Engine::Transform* rotator = label->Rotator()) rotator->SetLocalPosition({0, _rise * rise, 0});
  if (Engine::Ui::Text* text = label->Label()) {
    // _fade is the share of the duration spent fading: 0.4 starts it at t = 0.6, and t = 0.8 gives
    // alpha 0.5. At 0 or less the start is 1, which t does not pass, so the division by zero is
    // not reached.
    const float fadeStart = 1 - (_fade > 0 ? _fade : 0.0f);
    const float alpha = t <= fadeStart ? 1.0f : 1 - (t - fadeStart) / (1 - fadeStart);
    Engine::Color color = _color;
    // Scales the label's own alpha, so a text authored half transparent fades from there.
    color.A *= alpha;
    text->SetColor(color);
  }
}

void RewardLabel::Finish() {
  _tween.Kill();
  TextEffect* label = _current.Get();
  // Cleared before the label goes back, so a second call finds nothing and cannot return it twice.
  _current = nullptr;
  if (label == nullptr) return;
  // The pooled label starts its next rise in its own colour.
  if (Engine::Ui::Text* text = label->Label()) text->SetColor(_color);
  if (Engine::Transform* rotator = label->Rotator()) rotator->SetLocalPosition({0, 0, 0});
  _pool->ReturnObject(&label->Owner());
}
