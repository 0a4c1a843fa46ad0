#pragma once
// The pool behind IObjectPool (see there for the contract). New instances are made through the
// Instantiator of the container that builds the pool, so their components are injected from it.

#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"
#include "engine/di/Instantiator.h"
#include "game/toolkit/pool/IObjectPool.h"

#include <deque>
#include <memory>
#include <unordered_map>

namespace DarirUreDuvideder::ObjectPool {

class ObjectPoolController : public IObjectPool {
 public:
  using Inject = Engine::Di::Ctor<Engine::Di::Instantiator&>;
  explicit ObjectPoolController(Engine::Di::Instantiator& container) : _container(&container) {}

  Engine::SceneObject* GetObject(const std::shared_ptr<PoolableObjectData>& data, bool active,
                                 Engine::Transform* parent) override;
  Engine::SceneObject* GetObject(const std::shared_ptr<PoolableObjectData>& data, const Engine::Vec3& position,
                                 bool isGlobal, bool active, Engine::Transform* parent) override;
  Engine::SceneObject* GetObject(const std::shared_ptr<PoolableObjectData>& data, const Engine::Vec3& position,
                                 bool isGlobalPosition, const Engine::Vec3& eulerAngles, bool isGlobalRotation,
                                 bool active, Engine::Transform* parent) override;
  void ReturnObject(Engine::SceneObject* go) override;

  // How many live instances of `data` wait in the queue.
  [[nodiscard]] std::size_t QueuedCount(const std::shared_ptr<PoolableObjectData>& data) const;

 private:
  using Queue = std::deque<Engine::Ref<Engine::SceneObject>>;

  Engine::SceneObject* CreateObject(const std::shared_ptr<PoolableObjectData>& data);
  static void AddInfoComponent(const std::shared_ptr<PoolableObjectData>& data, Engine::SceneObject& go);

  Engine::Di::Instantiator* _container;
  // Keyed by the asset itself; holding it keeps its address from being reused by another asset.
  std::unordered_map<std::shared_ptr<PoolableObjectData>, Queue> _queue;
};

}  // namespace DarirUreDuvideder::ObjectPool
