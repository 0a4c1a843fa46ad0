#pragma once
// What a treated patient earns: when a level completes, the stars (1 to 3) from the mean rating of
// its operations, and the coins of the level list's reward formula for the level's one-based
// number and those stars, paid to the balance of _type. The stars, the coins and the seconds of
// the last completed level stay readable for the win window (LevelStarsView, LevelRewardView),
// and both go to the analytics trace:
//   {"event":"level","status":"complete","level":N,"stars":S,"coins":C,"seconds":T}
//   {"event":"resource","flow":"source","currency":"coins","amount":C,"item":"patient"}
// A level list without a reward formula is an authoring fault: it is logged once and the levels
// pay nothing (stars are still given).
//
// When a level starts it also hands the level its pars' campaign factor (the level list's Par
// formula of the level number and the save's round), so later patients and rounds ask for
// quicker hands.
//
// The coins are saved the moment they are paid. The balance label (_counter, when authored) holds
// them back from its number for up to _holdSeconds real seconds, so the win window can show them
// flying there (CoinFlight) and the number counts up as they land; a level that ends with
// another window lets them land by themselves, at the latest when the next patient starts.
//
// It subscribes on creation, after injection, and removes itself on destruction.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/Levels.h"
#include "game/level/LevelNotifier.h"
#include "game/ui/AbstractText.h"
#include "game/ui/Currency.h"
#include "game/ui/CurrencyView.h"

#include "engine/tween/TweenHandle.h"

#include <memory>
#include <string>
#include <vector>

class LevelReward : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier, std::shared_ptr<Levels> levels);

  // The coins of level `levelNumber` (one-based) finished with `stars`: the formula's value
  // rounded and saturated to the balance's range, never below 0; 0 without a formula.
  [[nodiscard]] int RewardFor(int levelNumber, int stars) const;
  // Coins paid for the last completed level (0 before the first).
  [[nodiscard]] int LastReward() const { return _lastReward; }
  // Stars earned by the last completed level (0 before the first).
  [[nodiscard]] int LastStars() const { return _lastStars; }
  // One-based number of the last completed level (0 before the first).
  [[nodiscard]] int LastLevel() const { return _lastLevel; }
  [[nodiscard]] CurrencyType Type() const { return _type; }
  // The balance label the coins go to, or null.
  [[nodiscard]] CurrencyView* Counter() const { return _counter.Get(); }
  // Raised with the coins of each completed level, once they are paid and saved (also for 0).
  Engine::Callback<int> OnRewardPaid;

  static void Describe(Engine::TypeBuilder<LevelReward>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnLevelStart();
  void OnLevelComplete();
  void Report(double seconds) const;

  CurrencyType _type = CurrencyType::Coins;
  Engine::Ref<CurrencyView> _counter;
  float _holdSeconds = 4;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  std::shared_ptr<Levels> _levels;
  bool _subscribed = false;
  mutable bool _noFormulaReported = false;
  int _lastReward = 0;
  int _lastStars = 0;
  int _lastLevel = 0;
  int _levelNumber = 1;
  double _levelStart = 0;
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

// The win window's stars: on activation the stars the last level earned (the scene's
// LevelReward) pop in one after another, _interval real seconds apart, from left to right; the
// rest of _stars stay hidden over their dim places. With three stars the _perfect object
// ("Perfect!") shows once the last one is in, in place of the _ordinary line ("Patient treated");
// otherwise the ordinary line shows and the perfect one stays hidden.
class LevelStarsView : public Engine::Component {
 public:
  // How many stars show (or are on their way in) since the last activation.
  [[nodiscard]] int Shown() const { return _shown; }

  static void Describe(Engine::TypeBuilder<LevelStarsView>& t);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::vector<Engine::Ref<Engine::Transform>> _stars;
  Engine::Ref<Engine::SceneObject> _perfect;
  Engine::Ref<Engine::SceneObject> _ordinary;
  float _interval = 0.35f;
  float _popDuration = 0.3f;
  std::vector<Engine::TweenHandle> _pops;
  int _shown = 0;
};
