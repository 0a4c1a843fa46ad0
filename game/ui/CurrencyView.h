#pragma once
// A label that shows one balance through a composite format ("{0}" receives the balance), pops
// its tween when the balance changes, and flashes red while the player lacks that currency.
//
// While active it follows every change of its currency; an inactive view misses them and shows
// the current balance again when it is activated. The red flash lasts the tween's duration in
// real seconds (it also runs while the game is paused); a second lack of money during a flash
// restarts the tween and the wait, and the colour stays red until the last flash ends. A view
// without a tween never flashes.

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

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnValueChange(CurrencyType type);
  void OnNotEnoughMoney(CurrencyType type);
  // Writes the balance into the label and lays the parent container out again.
  void Refresh();
  Engine::FrameTask NotEnoughCurrencyCoroutine();

  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _tween;
  Engine::Ref<Engine::Ui::RectTransform> _parent;
  CurrencyType _type = CurrencyType::Coins;
  // A format that does not read is shown as it is (logged once).
  std::string _str = "{0}";
  Engine::Color _defaultColor{1, 1, 1, 1};
  Engine::TaskHandle _coroutine;
  bool _formatReported = false;
};
