#include "game/flow/LevelReward.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/operations/OperationsManager.h"

#include <fmt/format.h>
#include <cstdint>

void LevelReward::Construct(std::shared_ptr<LevelNotifier> levelNotifier) {
  _levelNotifier = std::move(levelNotifier);
}

void LevelReward::Describe(Engine::TypeBuilder<LevelReward>& t) {
  t.Field("_baseCoins", &LevelReward::_baseCoins)
      .Field("_coinsPerOperation", &LevelReward::_coinsPerOperation)
      .Field("_type", &LevelReward::_type);
  t.Inject(&LevelReward::Construct);
}

void LevelReward::OnCreate() {
  if (!_levelNotifier) {
    Engine::Log::Error("LevelReward on '{}' has no level notifier; levels pay nothing", Owner().Name());
    return;
  }
  _levelNotifier->OnLevelComplete.Add(this, &LevelReward::OnLevelComplete);
  _subscribed = true;
}

void LevelReward::OnDestroy() {
  if (_subscribed) _levelNotifier->OnLevelComplete.Remove(this, &LevelReward::OnLevelComplete);
  _subscribed = false;
}

int LevelReward::RewardFor(int operations) const {
  return Currency::Saturate(static_cast<std::int64_t>(_baseCoins) +
                            static_cast<std::int64_t>(_coinsPerOperation) * operations);
}

void LevelReward::OnLevelComplete() {
  const OperationsManager* manager = _levelNotifier->Manager();
  const int operations = manager != nullptr ? static_cast<int>(manager->PreviousOperations().size()) : 0;
  _lastReward = RewardFor(operations);
  Currency::IncreaseValue(_type, _lastReward);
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
    text->SetText(fmt::format(fmt::runtime(_str), coins));
  } catch (const fmt::format_error& error) {
    if (!_formatReported)
      Engine::Log::Error("LevelRewardView on '{}': the format \"{}\" does not read: {}", Owner().Name(), _str,
                         error.what());
    _formatReported = true;
    text->SetText(_str);
  }
}
