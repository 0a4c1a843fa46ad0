#pragma once
// Returns its object to the pool `_lifeTime` seconds of game time after every activation: for
// short-lived effects taken from the pool. Deactivating the object earlier cancels that return.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/tasks/Tasks.h"
#include "game/toolkit/pool/IObjectPool.h"

namespace DarirUreDuvideder::ObjectPool {

class ObjectReturnerAtPool : public Engine::Component {
 public:
  void Construct(IObjectPool& pool) { _pool = &pool; }

  static void Describe(Engine::TypeBuilder<ObjectReturnerAtPool>& t);

 protected:
  void OnActivate() override;

 private:
  Engine::FrameTask ReturnAfterLifeTime();

  float _lifeTime = 1;  // seconds of scaled game time
  IObjectPool* _pool = nullptr;
  Engine::TaskHandle _returnTask;
};

}  // namespace DarirUreDuvideder::ObjectPool
