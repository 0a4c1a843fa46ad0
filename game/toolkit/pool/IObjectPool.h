#pragma once
// The pool of reusable scene objects, one first-in-first-out queue of inactive instances per
// PoolableObjectData. Bound for a scene by ObjectPoolInstaller.
//
// Getting takes the oldest returned instance of that data (or makes a new one, injected from the
// scene's container), parents it keeping its world pose (no parent: a scene root), places it
// while still inactive, and then sets it active or not as asked. Returning deactivates the object,
// makes it a scene root keeping its world pose, and queues it once (a second return of a queued
// object changes nothing). The pool never destroys instances; an instance that other code
// destroyed is passed over.
//
// The returned pointer is for the current call: keep an Engine::Ref to hold on to the object.
// Null (with the reason logged) when there is no data or its template cannot be instantiated.

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/toolkit/pool/PoolableObjectData.h"

#include <memory>

namespace DarirUreDuvideder::ObjectPool {

class IObjectPool {
 public:
  virtual ~IObjectPool() = default;

  virtual Engine::SceneObject* GetObject(const std::shared_ptr<PoolableObjectData>& data, bool active,
                                         Engine::Transform* parent) = 0;
  // Also moves the object to `position`: world with isGlobal, else local to its new parent.
  virtual Engine::SceneObject* GetObject(const std::shared_ptr<PoolableObjectData>& data, const Engine::Vec3& position,
                                         bool isGlobal, bool active, Engine::Transform* parent) = 0;
  // Also turns it to `eulerAngles` (degrees): world with isGlobalRotation, else local.
  virtual Engine::SceneObject* GetObject(const std::shared_ptr<PoolableObjectData>& data, const Engine::Vec3& position,
                                         bool isGlobalPosition, const Engine::Vec3& eulerAngles, bool isGlobalRotation,
                                         bool active, Engine::Transform* parent) = 0;
  virtual void ReturnObject(Engine::SceneObject* go) = 0;
};

}  // namespace DarirUreDuvideder::ObjectPool
