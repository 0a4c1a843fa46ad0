#include "game/operations/catheter/ThreadsOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <vector>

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
  FindWound();
  HintedSwipeOperation::StartOperation();  // measures the path, plays the clip, starts the base
  SetThreadPartActive(_thread.Get(), true);
}

void ThreadsOperation::FindWound() {
  _wound = nullptr;
  const Engine::Vec3 middle = PathPoint(0.5f);
  std::vector<Engine::SpriteRenderer*> sprites;
  GetTransform().Root().Owner().GetComponentsInChildren(sprites);
  float nearest = WOUND_REACH;
  for (Engine::SpriteRenderer* sprite : sprites) {
    const auto& picture = sprite->GetSprite();
    if (!picture || picture->AssetPath().rfind("art/incision/cut", 0) != 0) continue;
    const float distance = glm::length(sprite->GetTransform().Position() - middle);
    if (distance <= nearest) {
      nearest = distance;
      _wound = sprite;
    }
  }
}

void ThreadsOperation::FadeWound(float progress) {
  if (Engine::SpriteRenderer* wound = _wound.Get())
    wound->Color.A = 1 - (1 - HEALED_ALPHA) * std::clamp(progress, 0.0f, 1.0f);
}

void ThreadsOperation::SetAnimationTime(float progress) {
  HintedSwipeOperation::SetAnimationTime(progress);
  FadeWound(progress);
}

void ThreadsOperation::CompleteOperation() {
  FadeWound(1);
  HintedSwipeOperation::CompleteOperation();
}
