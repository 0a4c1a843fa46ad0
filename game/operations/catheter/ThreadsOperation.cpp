#include "game/operations/catheter/ThreadsOperation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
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

int ThreadsOperation::StitchesDone(float progress) const {
  if (!std::isfinite(progress) || progress <= 0) return 0;
  if (progress >= 1) return StitchCount();
  // A hair of slack, so a stitch whose end the drag just reached counts as done.
  return std::clamp(static_cast<int>(std::floor(progress * static_cast<float>(StitchCount()) + 1e-4f)), 0,
                    StitchCount());
}

float ThreadsOperation::AcrossWound(const Engine::SpriteRenderer& wound, Engine::Vec3 point) const {
  const auto& picture = wound.GetSprite();
  if (!picture) return 0;
  const Engine::Vec2 size = picture->WorldSize();
  if (size.x <= 0) return 0;
  const Engine::Vec4 local = glm::inverse(wound.GetTransform().LocalToWorldMatrix()) * Engine::Vec4(point, 1);
  return std::clamp((local.x + picture->Pivot.x * size.x) / size.x, 0.0f, 1.0f);
}

void ThreadsOperation::FadeWound(float progress) {
  Engine::SpriteRenderer* wound = _wound.Get();
  if (wound == nullptr) return;
  const int done = StitchesDone(progress);
  if (done <= 0) {
    wound->ClearFadedSpan();
  } else if (done >= StitchCount()) {
    wound->SetFadedSpan(0, 1, HEALED_ALPHA);
  } else {
    const float start = AcrossWound(*wound, PathPoint(0));
    const float reached = AcrossWound(*wound, PathPoint(static_cast<float>(done) / static_cast<float>(StitchCount())));
    if (start <= reached)
      wound->SetFadedSpan(0, reached, HEALED_ALPHA);
    else
      wound->SetFadedSpan(reached, 1, HEALED_ALPHA);
  }
}

void ThreadsOperation::SetAnimationTime(float progress) {
  HintedSwipeOperation::SetAnimationTime(progress);
  FadeWound(progress);
}

void ThreadsOperation::CompleteOperation() {
  FadeWound(1);
  HintedSwipeOperation::CompleteOperation();
}
