#pragma once
// One kind of pooled object: the template its instances are made from. The asset itself is the
// pool's key, so two assets naming the same template keep two separate pools.

#include "engine/authoring/Prefab.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"

#include <memory>

namespace DarirUreDuvideder::ObjectPool {

class PoolableObjectData : public Engine::Asset {
 public:
  [[nodiscard]] const std::shared_ptr<Engine::Prefab>& Prefab() const { return _prefab; }
  void SetPrefab(std::shared_ptr<Engine::Prefab> prefab) { _prefab = std::move(prefab); }

  static void Describe(Engine::TypeBuilder<PoolableObjectData>& t);

 private:
  std::shared_ptr<Engine::Prefab> _prefab;
};

}  // namespace DarirUreDuvideder::ObjectPool
