#include "game/operations/catheter/ThreadsOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

template <class T>
void SetThreadPartActive(T* part, bool active) {
  if (part != nullptr) part->Owner().SetActive(active);
}

}  // namespace

void ThreadsOperation::Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) {
  _hint.SetTrail(_trail);
  HintedSwipeOperation::Init(spawnPoint, operationsManager);
}

void ThreadsOperation::OnStart() {
  // A start in the same frame has already shown the thread; it stays.
  if (!_started) SetThreadPartActive(_thread.Get(), false);
}

void ThreadsOperation::StartOperation() {
  if (_thread.IsEmpty()) Engine::Log::Error("ThreadsOperation '{}' has no thread object", Name());
  _started = true;
  HintedSwipeOperation::StartOperation();  // measures the path, plays the clip, starts the base
  SetThreadPartActive(_thread.Get(), true);
}
