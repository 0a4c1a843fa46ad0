/*
 * Turns a finished level into stars and coins and shows them. The level start stores the level
 * number and start time and sets the par factor; completion reads the rating, computes the coins,
 * holds the counter, pays, reports and raises OnRewardPaid, in that order. The stored number makes
 * the result independent of whether FlowManager's completion handler, which moves the saved index
 * on, runs before this one. The two views read the last result when they are activated, so they
 * show the level just finished only if that happens after its completion was handled here.
 */
#include "game/flow/LevelReward.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/Analytics.h"
#include "engine/tween/Tween.h"
#include "game/operations/OperationsManager.h"
#include "game/save/GameSaver.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

void LevelReward::Construct(std::shared_ptr<LevelNotifier> levelNotifier, std::shared_ptr<Levels> levels) {
  _levelNotifier = std::move(levelNotifier);
  _levels = std::move(levels);
}

void LevelReward::Describe(Engine::TypeBuilder<LevelReward>& t) {
  t.Field("_type", &LevelReward::_type)
      .Field("_counter", &LevelReward::_counter)
      .Field("_holdSeconds", &LevelReward::_holdSeconds);
  t.Inject(&LevelReward::Construct);
}

void LevelReward::OnCreate() {
  if (!_levelNotifier) {
    Engine::Log::Error("LevelReward on '{}' has no level notifier; levels pay nothing", Owner().Name());
    return;
  }
  _levelNotifier->OnLevelStart.Add(this, &LevelReward::OnLevelStart);
  _levelNotifier->OnLevelComplete.Add(this, &LevelReward::OnLevelComplete);
  _subscribed = true;
}

void LevelReward::OnDestroy() {
  // Remove is called only if OnCreate got as far as subscribing; without a notifier the pointer
  // here is null.
  if (_subscribed) {
    _levelNotifier->OnLevelStart.Remove(this, &LevelReward::OnLevelStart);
    _levelNotifier->OnLevelComplete.Remove(this, &LevelReward::OnLevelComplete);
  }
  _subscribed = false;
}

int LevelReward::RewardFor(int levelNumber, int stars) const {
  const DarirUreDuvideder::Utilities::ParameterData* formula = _levels ? _levels->Reward.get() : nullptr;
  if (formula == nullptr) {
    if (!_noFormulaReported)
      Engine::Log::Error("LevelReward on '{}': the level list has no reward formula; levels pay nothing",
                         Owner().Name());
    _noFormulaReported = true;
    return 0;
  }
  // Halves round away from zero, so a formula value of 12.5 pays 13 coins.
  const double value = std::round(static_cast<double>(formula->GetValue(levelNumber, static_cast<float>(stars))));
  // Written as a negation so that NaN, for which the comparison is false, also pays 0.
  if (!(value > 0)) return 0;
  // A double beyond the range of int64 must not be cast, so values from 9.0e18 up, infinity
  // included, become INT64_MAX; Saturate then brings the number into the balance's range.
  return Currency::Saturate(value >= 9.0e18 ? INT64_MAX : static_cast<std::int64_t>(value));
}

void LevelReward::OnLevelStart() {
  // Read before the level completes: completing it advances the saved index.
  // The last patient's coins are shown by now, whatever window (or none) brought them.
  if (CurrencyView* counter = _counter.Get()) counter->Land(counter->Held());
  const ::LevelProgress& progress = GameSaver::Of(GetRuntime()).Save().LevelProgress;
  _levelNumber = progress.LevelIndex + 1;
  _levelStart = GetRuntime().GetClock().Time;
  // The operations are rated at the end against pars that tighten with the level and the round.
  if (OperationsManager* manager = _levelNotifier->Manager(); manager != nullptr && _levels)
    manager->SetParTightening(_levels->ParTighteningFor(_levelNumber, progress.Round));
}

void LevelReward::OnLevelComplete() {
  const OperationsManager* manager = _levelNotifier->Manager();
  // FlowManager::HandleLevelComplete computes the saved stars with the same rating and fallback; a
  // change made in only one place would let saved and shown stars differ.
  _lastStars = OperationsManager::StarsFor(manager != nullptr ? manager->MeanRating() : 1.0f);
  _lastLevel = _levelNumber;
  _lastReward = RewardFor(_lastLevel, _lastStars);
  // Held before the payment, so the label never shows the new balance ahead of the coins.
  if (CurrencyView* counter = _counter.Get()) counter->Hold(_lastReward, _holdSeconds);
  Currency::IncreaseValue(GetRuntime(), _type, _lastReward);
  Report(GetRuntime().GetClock().Time - _levelStart);
  // Raised last, so listeners find the balance, the held label and the last results up to date.
  OnRewardPaid.Raise(_lastReward);
}

// Negative time counts as 0. A run of 42.37 seconds becomes 423.7, rounds to 424 and is reported
// as 42.4.
void LevelReward::Report(double seconds) const {
  using Engine::Sdk::AnalyticsField;
  auto& analytics = GetRuntime().Service<Engine::Sdk::Analytics>();
  // Tenths of a second: enough to compare runs, short enough to read.
  const double shown = std::round((seconds > 0 ? seconds : 0) * 10) / 10;
  analytics.Custom(
      "level", {AnalyticsField::Of("status", "complete"), AnalyticsField::Of("level", static_cast<double>(_lastLevel)),
                AnalyticsField::Of("stars", static_cast<double>(_lastStars)),
                AnalyticsField::Of("coins", static_cast<double>(_lastReward)), AnalyticsField::Of("seconds", shown)});
  // A level that paid nothing still has its level event but no resource event.
  if (_lastReward > 0)
    analytics.Custom("resource", {AnalyticsField::Of("flow", "source"), AnalyticsField::Of("currency", "coins"),
                                  AnalyticsField::Of("amount", static_cast<double>(_lastReward)),
                                  AnalyticsField::Of("item", "patient")});
}

void LevelRewardView::Describe(Engine::TypeBuilder<LevelRewardView>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractText>().Field("_str", &LevelRewardView::_str);
}

void LevelRewardView::OnActivate() {
  Engine::Ui::Text* text = _text.Get();
  if (text == nullptr) return;
  const LevelReward* reward = Engine::SceneManager::FindFirst<LevelReward>();
  const int coins = reward != nullptr ? reward->LastReward() : 0;
  try {
    // The format is authored, so it is known only at run time and a bad one throws here. The
    // default with 25 coins gives +25.
    text->SetText(fmt::format(fmt::runtime(_str), coins));
  } catch (const fmt::format_error& error) {
    if (!_formatReported)
      Engine::Log::Error("LevelRewardView on '{}': the format \"{}\" does not read: {}", Owner().Name(), _str,
                         error.what());
    _formatReported = true;
    text->SetText(_str);
  }
}

void LevelStarsView::Describe(Engine::TypeBuilder<LevelStarsView>& t) {
  t.Field("_stars", &LevelStarsView::_stars)
      .Field("_perfect", &LevelStarsView::_perfect)
      .Field("_ordinary", &LevelStarsView::_ordinary)
      .Field("_interval", &LevelStarsView::_interval)
      .Field("_popDuration", &LevelStarsView::_popDuration);
}

void LevelStarsView::OnActivate() {
  const LevelReward* reward = Engine::SceneManager::FindFirst<LevelReward>();
  const int stars = reward != nullptr ? reward->LastStars() : 0;
  if (Engine::SceneObject* perfect = _perfect.Get()) perfect->SetActive(false);
  // Decided at once, while _perfect waits for the third star: with 3 stars neither line shows
  // until that pop ends.
  if (Engine::SceneObject* ordinary = _ordinary.Get()) ordinary->SetActive(stars < 3);
  _shown = 0;
  for (std::size_t i = 0; i < _stars.size(); ++i) {
    Engine::Transform* star = _stars[i].Get();
    if (star == nullptr) continue;
    const bool earned = static_cast<int>(i) < stars;
    star->Owner().SetActive(earned);
    if (!earned) continue;
    ++_shown;
    // Scaled to 0 at once so the star stays invisible during its delay. At the default _interval
    // three stars start at 0.35, 0.70 and 1.05 seconds.
    star->SetLocalScale(Engine::Vec3(0));
    Engine::TweenHandle pop = Engine::Tween::ScaleTo(*star, Engine::Vec3(1), _popDuration)
                                  .SetDelay(_interval * static_cast<float>(i + 1))
                                  .SetEase(Engine::Ease::OutBack)
                                  .SetIgnoreTimeScale(true);
    // Only the last earned star carries the callback: with 3 stars that is index 2, so _stars
    // needs a third entry for _perfect to show.
    if (static_cast<int>(i) + 1 == stars && stars >= 3) {
      // The callback keeps its own copy of the Ref instead of this, and looks the object up only
      // when it runs.
      Engine::Ref<Engine::SceneObject> perfect = _perfect;
      pop.OnComplete([perfect] {
        if (Engine::SceneObject* line = perfect.Get()) line->SetActive(true);
      });
    }
    _pops.push_back(pop);
  }
}

void LevelStarsView::OnDeactivate() {
  // A window closed early stops its pops; the next opening starts them over.
  for (const Engine::TweenHandle& pop : _pops) pop.Kill();
  // Cleared so that the next opening collects only its own handles.
  _pops.clear();
}
