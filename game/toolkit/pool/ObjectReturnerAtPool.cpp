/*
 * Each activation starts a task that waits out the life time and then hands the owner back to the
 * injected pool.
 */
#include "game/toolkit/pool/ObjectReturnerAtPool.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"

namespace DarirUreDuvideder::ObjectPool {

void ObjectReturnerAtPool::OnActivate() {
  _returnTask = Engine::StartTask(*this, ReturnAfterLifeTime(), "Return to pool");
}

Engine::FrameTask ObjectReturnerAtPool::ReturnAfterLifeTime() {
  co_await Engine::Wait::Seconds(_lifeTime);
  // Checked after the wait, so a pool injected in the meantime still counts.
  if (_pool == nullptr) {
    Engine::Log::Error("ObjectReturnerAtPool on '{}': no object pool was injected, the object stays out",
                       Owner().Name());
    co_return;
  }
  _pool->ReturnObject(&Owner());
}

}  // namespace DarirUreDuvideder::ObjectPool
