#pragma once
// The "+N" that rises over the patient when a level pays its coins: a floating text label
// (TextEffect) taken from the scene's object pool (_label names its template), written through
// the composite format _str ("+{0}"), kept over the patient's point (the level's root plus
// _offset, world units, following the patient as it slides away) on the world-label canvas as
// the camera moves, while its text part rises
// _rise canvas units and fades out over its last _fade share of _duration real seconds; then it
// goes back to the pool. A reward of 0 shows nothing; a new reward while one rises sends the old
// one back first. Without a pool or a template nothing shows (logged once).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/LevelNotifier.h"
#include "game/toolkit/pool/IObjectPool.h"
#include "game/ui/TextEffect.h"

#include <memory>
#include <string>

namespace Engine::Di {
class Container;
}

class LevelReward;

class RewardLabel : public Engine::Component {
 public:
  void Construct(Engine::Di::Container& container, std::shared_ptr<LevelNotifier> levelNotifier);
  void SetPool(std::shared_ptr<DarirUreDuvideder::ObjectPool::IObjectPool> pool) { _pool = std::move(pool); }

  // Shows `coins` rising over the patient (nothing for 0 or less).
  void Show(int coins);
  // The label on its way up, or null.
  [[nodiscard]] TextEffect* Current() const { return _current.Get(); }
  // The text a reward of `coins` shows.
  [[nodiscard]] std::string TextFor(int coins) const;

  static void Describe(Engine::TypeBuilder<RewardLabel>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Place(float t);
  void Finish();

  Engine::Ref<LevelReward> _reward;
  std::shared_ptr<DarirUreDuvideder::ObjectPool::PoolableObjectData> _label;
  std::string _str = "+{0}";
  Engine::Vec3 _offset{0};
  float _rise = 220;       // canvas units
  float _duration = 1.6f;  // real seconds
  float _fade = 0.4f;      // the last share of the duration that fades

  std::shared_ptr<DarirUreDuvideder::ObjectPool::IObjectPool> _pool;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  Engine::Ref<TextEffect> _current;
  Engine::Color _color{1, 1, 1, 1};
  Engine::TweenHandle _tween;
  Engine::Ref<Engine::Transform> _patient;
  Engine::Vec3 _anchor{0};  // the patient's last known place
  bool _subscribed = false;
  bool _missingReported = false;
  mutable bool _formatReported = false;
};
