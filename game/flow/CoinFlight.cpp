/*
 * Splits a held reward into slots and drives each slot with its own delayed tween. Activation
 * fills the slots and starts the tweens; a tween then calls Launch when its start value is read,
 * Place as it advances and Arrive at its end. The slots, the landed count and the lifted canvas
 * are shared by these steps. Stop settles whatever is unfinished, and it runs before the slots are
 * reused, on deactivation and on destruction. A slot's Done flag makes its share land once,
 * whichever of Arrive and Stop comes first.
 */
#include "game/flow/CoinFlight.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/tween/Tween.h"
#include "game/flow/LevelReward.h"

#include <algorithm>

void CoinFlight::Construct(Engine::Di::Container& container) {
  _pool = container.TryResolve<DarirUreDuvideder::ObjectPool::IObjectPool>("CoinFlight");
  _audio = container.TryResolve<AudioManager>("CoinFlight").get();
}

void CoinFlight::Describe(Engine::TypeBuilder<CoinFlight>& t) {
  t.Field("_coin", &CoinFlight::_coin)
      .Field("_from", &CoinFlight::_from)
      .Field("_maxCoins", &CoinFlight::_maxCoins)
      .Field("_delay", &CoinFlight::_delay)
      .Field("_interval", &CoinFlight::_interval)
      .Field("_duration", &CoinFlight::_duration)
      .Field("_arc", &CoinFlight::_arc)
      .Field("_endScale", &CoinFlight::_endScale)
      .Field("_tickSound", &CoinFlight::_tickSound);
  t.Inject(&CoinFlight::Construct);
}

std::vector<Engine::SceneObject*> CoinFlight::Flying() const {
  std::vector<Engine::SceneObject*> flying;
  for (const Slot& slot : _slots)
    if (Engine::SceneObject* coin = slot.Coin.Get(); coin != nullptr && slot.Launched && !slot.Done)
      flying.push_back(coin);
  return flying;
}

void CoinFlight::OnActivate() {
  // Settle the earlier run while its slots and counter are still held; clearing the slots first
  // would lose the shares not yet landed.
  Stop();
  _slots.clear();
  _landed = 0;
  const LevelReward* reward = Engine::SceneManager::FindFirst<LevelReward>();
  CurrencyView* counter = reward != nullptr ? reward->Counter() : nullptr;
  _counter = Engine::Ref<CurrencyView>(counter);
  // The held coins are taken over here, so from this point every path has to land them. With
  // nothing held there are no slots, and IsFlying() is false.
  const int amount = counter != nullptr ? counter->TakeHeld() : 0;
  if (amount <= 0) return;
  if (!_pool || !_coin) {
    if (!_missingReported)
      Engine::Log::Error("CoinFlight on '{}': no {}; the coins land without flying", Owner().Name(),
                         _pool ? "coin template" : "object pool");
    _missingReported = true;
    counter->Land(amount);
    return;
  }
  // The inner max keeps the upper bound at 1 or more, as clamp needs; a _maxCoins of 0 still sends
  // one coin carrying the whole reward. A reward of 3 sends 3 coins, not 10.
  const int count = std::clamp(amount, 1, std::max(_maxCoins, 1));
  // The slots are kept from win to win: a window opening again makes no new ones.
  _slots.reserve(static_cast<std::size_t>(count));
  // For 17 coins in 10 pictures, 17 / 10 is 1 and 17 % 10 is 7: the first seven carry 2 and the
  // other three carry 1, which makes 14 + 3 = 17.
  for (int i = 0; i < count; ++i) {
    Slot& slot = _slots.emplace_back();
    // The reward in `count` shares, the larger ones first, adding up exactly.
    slot.Share = amount / count + (i < amount % count ? 1 : 0);
  }
  // Tweens start only once all slots exist, and their callbacks hold an index rather than a
  // reference into the vector. The start-value getter doubles as the launch hook, and the 0 it
  // returns is where the curve begins.
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    _slots[i].Flight = Engine::Tween::To<float>(
                           *this,
                           [this, i] {
                             Launch(i);
                             return 0.0f;
                           },
                           [this, i](const float& t) {
                             _slots[i].T = t;
                             Place(i);
                           },
                           1.0f, _duration)
                           .SetDelay(_delay + _interval * static_cast<float>(i))
                           .SetEase(Engine::Ease::InOutSine)
                           .SetIgnoreTimeScale(true)
                           .OnComplete([this, i] { Arrive(i); });
  }
}

void CoinFlight::Launch(std::size_t index) {
  Slot& slot = _slots[index];
  // A repeated read of the start value must not take a second picture from the pool.
  if (slot.Launched) return;
  slot.Launched = true;
  const Engine::Ui::RectTransform* from = _from.Get();
  const CurrencyView* counter = _counter.Get();
  const auto* to = counter != nullptr ? counter->GetComponent<Engine::Ui::RectTransform>() : nullptr;
  slot.From = from != nullptr ? from->ScreenPosition() : Engine::Vec2(0);
  slot.To = to != nullptr ? to->ScreenPosition() : slot.From;
  // Each coin bends its own way, so they spread like a handful thrown.
  const Engine::Vec2 path = slot.To - slot.From;
  // The path turned by a right angle, with the same length. For a path of (100, 0) it is (0, 100);
  // with _arc at 0.3, coin 1 uses -0.6 and its control point moves by (0, -18).
  const Engine::Vec2 side(-path.y, path.x);
  const float sides[] = {1.0f, -0.6f, 0.4f, -1.0f, 0.7f};
  slot.Bend = (slot.From + slot.To) * 0.5f + side * (_arc * sides[index % 5]);
  LiftCounter();
  Engine::SceneObject* coin = _pool->GetObject(_coin, false, &GetTransform());
  // With no picture from the pool the slot still counts as launched: its tween runs on unseen and
  // Arrive lands the share.
  if (coin == nullptr) return;
  slot.Coin = Engine::Ref<Engine::SceneObject>(coin);
  coin->SetActive(true);
  Place(index);
}

void CoinFlight::Place(std::size_t index) {
  Slot& slot = _slots[index];
  Engine::SceneObject* coin = slot.Coin.Get();
  if (coin == nullptr) return;
  const float t = slot.T;
  const float u = 1 - t;
  // A quadratic Bezier curve: t = 0 gives From and t = 1 gives To. Bend is a control point that
  // the curve does not reach; at t = 0.5 it has half the weight, so the path strays half as far as
  // Bend does.
  const Engine::Vec2 point = slot.From * (u * u) + slot.Bend * (2 * u * t) + slot.To * (t * t);
  if (auto* rect = coin->GetComponent<Engine::Ui::RectTransform>()) rect->SetScreenPosition(point);
  // Shrinks evenly from 1 to _endScale: with 0.7, halfway is 0.85.
  const float scale = 1 + (_endScale - 1) * t;
  coin->GetTransform().SetLocalScale(Engine::Vec3(scale, scale, 1));
}

void CoinFlight::Arrive(std::size_t index) {
  Slot& slot = _slots[index];
  if (slot.Done) return;
  slot.Done = true;
  if (Engine::SceneObject* coin = slot.Coin.Get()) _pool->ReturnObject(coin);
  // Counted before the sound below uses it, so the first landing gives 1 + 0.04 * 0 = 1 and the
  // third gives 1.08.
  ++_landed;
  if (CurrencyView* counter = _counter.Get()) counter->Land(slot.Share);
  // Each landing a shade higher than the last, like coins piling up.
  if (AudioManager* audio = _audio.Get()) audio->PlayDucking(_tickSound, 1 + 0.04f * static_cast<float>(_landed - 1));
}

void CoinFlight::LiftCounter() {
  if (_lifted) return;
  const CurrencyView* counter = _counter.Get();
  const auto* counterRect = counter != nullptr ? counter->GetComponent<Engine::Ui::RectTransform>() : nullptr;
  const auto* ownRect = GetComponent<Engine::Ui::RectTransform>();
  Engine::Ui::Canvas* canvas = counterRect != nullptr ? counterRect->RootCanvas() : nullptr;
  const Engine::Ui::Canvas* own = ownRect != nullptr ? ownRect->RootCanvas() : nullptr;
  // Nothing to lift when both share a root canvas or the counter already sorts higher. Equal
  // orders do not count as higher, so that case is lifted.
  if (canvas == nullptr || own == nullptr || canvas == own || canvas->SortOrder() > own->SortOrder()) return;
  _lifted = Engine::Ref<Engine::Ui::Canvas>(canvas);
  // The old order has to be read before the next line overwrites it; Stop puts it back.
  _liftedFrom = canvas->SortOrder();
  canvas->SetSortOrder(own->SortOrder() + 1);
}

void CoinFlight::Stop() {
  // Running Stop again changes nothing: the canvas reference is cleared after the first restore
  // and finished slots are skipped.
  if (Engine::Ui::Canvas* canvas = _lifted.Get()) canvas->SetSortOrder(_liftedFrom);
  _lifted = nullptr;
  for (Slot& slot : _slots) {
    // The flight is ended before its share is landed here, so the tween does not go on moving a
    // picture already returned to the pool.
    slot.Flight.Kill();
    if (slot.Done) continue;
    slot.Done = true;
    ++_landed;
    if (Engine::SceneObject* coin = slot.Coin.Get(); coin != nullptr && _pool) _pool->ReturnObject(coin);
    if (CurrencyView* counter = _counter.Get()) counter->Land(slot.Share);
  }
}

void CoinFlight::OnDeactivate() {
  Stop();
}

void CoinFlight::OnDestroy() {
  Stop();
}
