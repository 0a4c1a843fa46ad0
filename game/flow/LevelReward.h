#pragma once
// The coins a treated patient pays: when a level completes, _baseCoins plus _coinsPerOperation for
// every operation done in it go to the balance of _type (10 + 5 per operation by default, so a
// three-operation patient pays 25). The amount of the last completed level stays readable for
// the win window (LevelRewardView).
//
// It subscribes on creation, after injection, and removes itself on destruction.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/level/LevelNotifier.h"
#include "game/ui/AbstractText.h"
#include "game/ui/Currency.h"

#include <memory>
#include <string>

class LevelReward : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier);

  // The reward of a level with `operations` operations (saturated to the balance's range).
  [[nodiscard]] int RewardFor(int operations) const;
  // Coins paid for the last completed level (0 before the first).
  [[nodiscard]] int LastReward() const { return _lastReward; }
  [[nodiscard]] CurrencyType Type() const { return _type; }

  static void Describe(Engine::TypeBuilder<LevelReward>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnLevelComplete();

  int _baseCoins = 10;
  int _coinsPerOperation = 5;
  CurrencyType _type = CurrencyType::Coins;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  bool _subscribed = false;
  int _lastReward = 0;
};

// A label of the win window: the coins the last level paid, through a composite format ("+{0}").
// It reads the scene's LevelReward on activation; without one it shows 0.
class LevelRewardView : public DarirUreDuvideder::UserInterfaceManager::AbstractText {
 public:
  static void Describe(Engine::TypeBuilder<LevelRewardView>& t);

 protected:
  void OnActivate() override;

 private:
  std::string _str = "+{0}";
  bool _formatReported = false;
};
