#pragma once
// A label that shows one balance through a composite format ("{0}" receives the balance), pops
// its tween when the balance changes, and flashes red while the player lacks that currency.
//
// While active it follows every change of its currency; an inactive view misses them and shows
// the current balance again when it is activated. The red flash lasts the tween's duration in
// real seconds (it also runs while the game is paused); a second lack of money during a flash
// restarts the tween and the wait, and the colour stays red until the last flash ends. A view
// without a tween never flashes.
//
// Counting: with a _countDuration above 0 the number counts up to a higher balance over that
// many real seconds instead of jumping (a lower one shows at once: a price is paid at once).
// Coins can be held back from the number while something shows them arriving (the win window's
// coins flying to the counter): Hold keeps them out of it, Land lets some in (the number counts
// up to them), and held coins nobody takes over with TakeHeld land by themselves after the hold's
// time. The balance itself is saved at once whatever the number shows; the count is only a view.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/tweens/AbstractTween.h"
#include "game/ui/AbstractText.h"
#include "game/ui/Currency.h"

#include <string>

class CurrencyView : public DarirUreDuvideder::UserInterfaceManager::AbstractText {
 public:
  static void Describe(Engine::TypeBuilder<CurrencyView>& t);

  // Whether a red flash is running.
  [[nodiscard]] bool IsFlashing() const { return _coroutine.IsRunning(); }

  // The number the label shows now (on its way to the balance less the held coins).
  [[nodiscard]] int Shown() const { return _shownValue; }
  // Coins of the balance kept out of the number.
  [[nodiscard]] int Held() const { return _held; }
  [[nodiscard]] CurrencyType Type() const { return _type; }
  // Keeps `amount` more coins (nothing for 0 or less) out of the number: call it just before
  // they are paid, so the number stays where it is. Unless taken over, all held coins land
  // `releaseAfter` real seconds from now.
  void Hold(int amount, float releaseAfter);
  // Takes the held coins over (they no longer land by themselves) and returns how many they are;
  // the taker lands them.
  [[nodiscard]] int TakeHeld();
  // Lets `amount` held coins into the number (at most those held), which counts up to them.
  void Land(int amount);
  void SetCountDuration(float seconds) { _countDuration = seconds; }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdate() override;

 private:
  void OnValueChange(CurrencyType type);
  void OnNotEnoughMoney(CurrencyType type);
  // Writes `value` into the label and lays the parent container out again.
  void Show(int value);
  // The number counts towards the balance less the held coins from where it is (at once when
  // `now` or when that is lower).
  void Retarget(bool now);
  [[nodiscard]] int Target() const;
  Engine::FrameTask NotEnoughCurrencyCoroutine();

  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _tween;
  Engine::Ref<Engine::Ui::RectTransform> _parent;
  CurrencyType _type = CurrencyType::Coins;
  // A format that does not read is shown as it is (logged once).
  std::string _str = "{0}";
  Engine::Color _defaultColor{1, 1, 1, 1};
  Engine::TaskHandle _coroutine;
  bool _formatReported = false;
  float _countDuration = 0;  // real seconds; 0 jumps

  int _shownValue = 0;
  int _held = 0;
  float _releaseAt = -1;  // real time the held coins land by themselves; negative: never
  // The count under way: from _countFrom at _countStart to _countTo.
  int _countFrom = 0;
  int _countTo = 0;
  float _countStart = 0;
  bool _counting = false;
};
