#pragma once
// The win window's coins flying to the balance label: on activation it takes over the coins the
// label holds back for the level just paid (LevelReward::Counter, CurrencyView::TakeHeld) and
// sends up to _maxCoins coin pictures from _from (the window's coin) along an arc to the label,
// _interval real seconds apart, each _duration real seconds on its way. Each coin that lands
// ticks (_tickSound, a little higher each time), pops the label and lets its share of the coins
// into the label's number, which counts up; the shares add up to the reward exactly.
//
// The pictures come from the scene's object pool (_coin names the template), so after the first
// win no coin object is made again: each goes back to the pool when it lands. Closing the window
// early sends the coins still on their way back to the pool and lands their shares at once, so
// the number always ends at the balance. The coins were saved when the level was paid; this is
// only a view of them. Without a pool, a template or a label the coins land at once (logged once
// for a missing pool or template).
//
// So that the coins land on a counter the player can see, the counter's root canvas is lifted
// just above this window's from the first coin's start until the window closes (then it goes back
// to its own order). Give the counter a canvas of its own: everything on that canvas is lifted.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/device/AudioManager.h"
#include "game/toolkit/pool/IObjectPool.h"
#include "game/ui/CurrencyView.h"

#include <memory>
#include <vector>

namespace Engine::Di {
class Container;
}

class CoinFlight : public Engine::Component {
 public:
  void Construct(Engine::Di::Container& container);
  void SetPool(std::shared_ptr<DarirUreDuvideder::ObjectPool::IObjectPool> pool) { _pool = std::move(pool); }

  // Coins sent off since the last activation (each is one picture).
  [[nodiscard]] int Sent() const { return static_cast<int>(_slots.size()); }
  // Coins of those that have landed (a closed window lands the rest at once).
  [[nodiscard]] int Landed() const { return _landed; }
  // The coin pictures in flight now.
  [[nodiscard]] std::vector<Engine::SceneObject*> Flying() const;
  // The counter's canvas while it is lifted over the window, else null.
  [[nodiscard]] Engine::Ui::Canvas* LiftedCanvas() const { return _lifted.Get(); }
  // True while coins are still to land (in flight or waiting for their turn).
  [[nodiscard]] bool IsFlying() const { return _landed < static_cast<int>(_slots.size()); }

  static void Describe(Engine::TypeBuilder<CoinFlight>& t);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  struct Slot {
    Engine::Ref<Engine::SceneObject> Coin;
    Engine::TweenHandle Flight;
    Engine::Vec2 From{0};
    Engine::Vec2 Bend{0};
    Engine::Vec2 To{0};
    float T = 0;
    int Share = 0;
    bool Launched = false;
    bool Done = false;
  };

  // The coin leaves: a picture from the pool at _from, on its way to the label.
  void Launch(std::size_t index);
  void Place(std::size_t index);
  void Arrive(std::size_t index);
  // Stops every flight; the coins not yet landed land now, and the counter's canvas goes back.
  void Stop();
  void LiftCounter();

  std::shared_ptr<DarirUreDuvideder::ObjectPool::PoolableObjectData> _coin;
  Engine::Ref<Engine::Ui::RectTransform> _from;
  int _maxCoins = 10;
  float _delay = 0.6f;      // real seconds from the window's opening to the first coin
  float _interval = 0.09f;  // real seconds between coins
  float _duration = 0.55f;  // real seconds of one coin's flight
  float _arc = 0.3f;        // how far the path bends aside, as a share of its length
  float _endScale = 0.7f;   // the coin's size on arrival
  AudioClipVolumePair _tickSound;

  std::shared_ptr<DarirUreDuvideder::ObjectPool::IObjectPool> _pool;
  Engine::Ref<AudioManager> _audio;
  Engine::Ref<CurrencyView> _counter;
  Engine::Ref<Engine::Ui::Canvas> _lifted;  // the counter's canvas while lifted
  int _liftedFrom = 0;                      // its own sort order
  std::vector<Slot> _slots;
  int _landed = 0;
  bool _missingReported = false;
};
