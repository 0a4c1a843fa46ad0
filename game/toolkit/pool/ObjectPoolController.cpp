/*
 * Hands out scene objects from one queue per data asset and takes them back. The three GetObject
 * overloads build on each other: the rotating one calls the positioning one, which calls the plain
 * one, which takes its instance from CreateObject. The PoolableObjectInfo added at creation
 * carries the data, so ReturnObject can find the right queue from the object alone. These paths
 * share `_queue`, whose Ref entries read null once their object is destroyed.
 */
#include "game/toolkit/pool/ObjectPoolController.h"

#include "engine/core/Log.h"
#include "game/toolkit/pool/PoolableObjectInfo.h"

#include <algorithm>

namespace DarirUreDuvideder::ObjectPool {

Engine::SceneObject* ObjectPoolController::CreateObject(const std::shared_ptr<PoolableObjectData>& data) {
  if (!data) {
    Engine::Log::Error("ObjectPool: asked for an object without pool data");
    return nullptr;
  }
  // One lookup does both jobs: the first request for an asset inserts an empty queue and goes on
  // to instantiate, a later one searches the queue it found. With A (destroyed), B and C queued,
  // the loop drops A, returns B and leaves C.
  auto [entry, added] = _queue.try_emplace(data);
  if (!added) {
    Queue& queue = entry->second;
    while (!queue.empty()) {
      Engine::Ref<Engine::SceneObject> front = std::move(queue.front());
      queue.pop_front();
      // Something else may have destroyed a queued instance (its scene ended, a cleanup); it is
      // gone, so the next one is taken.
      if (Engine::SceneObject* go = front.Get()) return go;
    }
  }
  // The template matters only once no live instance is waiting; queued ones are handed out without
  // it.
  if (!data->Prefab()) {
    Engine::Log::Error("ObjectPool: the pool data '{}' names no template", data->AssetName());
    return nullptr;
  }
  Engine::SceneObject* go = _container->Instantiate(*data->Prefab(), nullptr);
  if (go == nullptr) return nullptr;
  AddInfoComponent(data, *go);
  return go;
}

void ObjectPoolController::AddInfoComponent(const std::shared_ptr<PoolableObjectData>& data, Engine::SceneObject& go) {
  go.AddComponent<PoolableObjectInfo>().Data = data;
}

Engine::SceneObject* ObjectPoolController::GetObject(const std::shared_ptr<PoolableObjectData>& data, bool active,
                                                     Engine::Transform* parent) {
  Engine::SceneObject* go = CreateObject(data);
  if (go == nullptr) return nullptr;
  // A reused object that gets no position from the caller appears where it last stood.
  go->SetParent(parent != nullptr ? &parent->Owner() : nullptr, true);
  go->SetActive(active);
  return go;
}

Engine::SceneObject* ObjectPoolController::GetObject(const std::shared_ptr<PoolableObjectData>& data,
                                                     const Engine::Vec3& position, bool isGlobal, bool active,
                                                     Engine::Transform* parent) {
  // Asks for an inactive object whatever `active` says, so that the SetActive below switches it on
  // with its position already set.
  Engine::SceneObject* go = GetObject(data, false, parent);
  if (go == nullptr) return nullptr;
  if (isGlobal) {
    go->GetTransform().SetPosition(position);
  } else {
    go->GetTransform().SetLocalPosition(position);
  }
  go->SetActive(active);
  return go;
}

Engine::SceneObject* ObjectPoolController::GetObject(const std::shared_ptr<PoolableObjectData>& data,
                                                     const Engine::Vec3& position, bool isGlobalPosition,
                                                     const Engine::Vec3& eulerAngles, bool isGlobalRotation,
                                                     bool active, Engine::Transform* parent) {
  // False again, so an object wanted active is switched on after both position and rotation are
  // set.
  Engine::SceneObject* go = GetObject(data, position, isGlobalPosition, false, parent);
  if (go == nullptr) return nullptr;
  if (isGlobalRotation) {
    go->GetTransform().SetEulerAngles(eulerAngles);
  } else {
    go->GetTransform().SetLocalEulerAngles(eulerAngles);
  }
  go->SetActive(active);
  return go;
}

void ObjectPoolController::ReturnObject(Engine::SceneObject* go) {
  if (go == nullptr || go->IsDestroyed()) {
    Engine::Log::Error("ObjectPool: cannot take back an object that is null or destroyed");
    return;
  }
  go->SetActive(false);
  go->SetParent(nullptr, true);
  const PoolableObjectInfo* info = go->GetComponent<PoolableObjectInfo>();
  // An object without the mark stays switched off and detached by the two calls above, but joins
  // no queue.
  if (info == nullptr) return;
  if (!info->Data) {
    Engine::Log::Error("ObjectPool: '{}' carries pool info without data; it is not queued", go->Name());
    return;
  }
  Queue& queue = _queue[info->Data];
  // Entries that other code destroyed are dropped on the way, so they do not pile up.
  queue.erase(std::remove_if(queue.begin(), queue.end(), [](const auto& ref) { return ref.Get() == nullptr; }),
              queue.end());
  // Compared by identity: a second entry for the same object would let two callers receive it.
  // With A and B queued, returning A again leaves just A and B.
  const bool queued = std::any_of(queue.begin(), queue.end(), [go](const auto& ref) { return ref.Get() == go; });
  if (!queued) queue.emplace_back(go);
}

std::size_t ObjectPoolController::QueuedCount(const std::shared_ptr<PoolableObjectData>& data) const {
  // Uses find, because operator[] would insert an empty queue for an asset that is merely asked
  // about.
  const auto entry = _queue.find(data);
  if (entry == _queue.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(entry->second.begin(), entry->second.end(), [](const auto& ref) { return ref.Get() != nullptr; }));
}

}  // namespace DarirUreDuvideder::ObjectPool
