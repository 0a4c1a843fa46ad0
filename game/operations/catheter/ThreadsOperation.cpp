/*
 * Closes a cut stitch by stitch while the player swipes along it. Starting the operation picks the
 * cut nearest the middle of the path, either a sprite or a mesh strip. Each animation step then
 * turns the progress into whole finished stitches and fades the matching stretch of that cut, and
 * completion fades all of it. FindWound has to run before FadeWound can have an effect; without a
 * cut the stitching still plays.
 */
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
  // Comes before the base start, so any animation step made during that start already has its cut.
  FindWound();
  HintedSwipeOperation::StartOperation();  // measures the path, plays the clip, starts the base
  SetThreadPartActive(_thread.Get(), true);
}

namespace {

bool IsCutPicture(const std::string& path) {
  return path.rfind("art/incision/cut", 0) == 0;
}

}  // namespace

// Both passes share one shrinking limit, so at most one of the two references ends up set. A
// picture at 0.9 loses to a strip at 0.6 but stays when the strip is at 1.2. At equal distance the
// later find wins.
void ThreadsOperation::FindWound() {
  _wound = nullptr;
  _stripWound = nullptr;
  const Engine::Vec3 middle = PathPoint(0.5f);
  Engine::SceneObject& level = GetTransform().Root().Owner();
  float nearest = WOUND_REACH;
  std::vector<Engine::SpriteRenderer*> sprites;
  level.GetComponentsInChildren(sprites);
  for (Engine::SpriteRenderer* sprite : sprites) {
    const auto& picture = sprite->GetSprite();
    if (!picture || !IsCutPicture(picture->AssetPath())) continue;
    const float distance = glm::length(sprite->GetTransform().Position() - middle);
    if (distance <= nearest) {
      nearest = distance;
      _wound = sprite;
    }
  }
  std::vector<Engine::MeshRenderer*> strips;
  level.GetComponentsInChildren(strips);
  for (Engine::MeshRenderer* strip : strips) {
    const auto& texture = strip->GetMaterial().MainTexture;
    if (!texture || !IsCutPicture(texture->AssetPath()) || !strip->GetMesh()) continue;
    Engine::Vec3 lo, hi;
    strip->GetMesh()->Bounds(lo, hi);
    // A strip is measured from the centre of its mesh bounds, since its vertices need not lie
    // around the transform's own position.
    const Engine::Vec3 centre = strip->GetTransform().LocalToWorldMatrix() * Engine::Vec4((lo + hi) * 0.5f, 1);
    const float distance = glm::length(centre - middle);
    if (distance <= nearest) {
      nearest = distance;
      _wound = nullptr;
      _stripWound = strip;
    }
  }
}

// Only whole stitches count: of 6, progress 0.5 gives 3, while 0.49 gives 2.94 and so 2.
int ThreadsOperation::StitchesDone(float progress) const {
  if (!std::isfinite(progress) || progress <= 0) return 0;
  if (progress >= 1) return StitchCount();
  // A hair of slack, so a stitch whose end the drag just reached counts as done.
  return std::clamp(static_cast<int>(std::floor(progress * static_cast<float>(StitchCount()) + 1e-4f)), 0,
                    StitchCount());
}

float ThreadsOperation::AcrossWound(const Engine::SpriteRenderer& wound, Engine::Vec3 point) {
  const auto& picture = wound.GetSprite();
  if (!picture) return 0;
  const Engine::Vec2 size = picture->WorldSize();
  if (size.x <= 0) return 0;
  const Engine::Vec4 local = glm::inverse(wound.GetTransform().LocalToWorldMatrix()) * Engine::Vec4(point, 1);
  // Adding the pivot's share moves the origin to the left edge. For a width of 2, pivot 0.5 and
  // local x 0.5 this is (0.5 + 1) / 2 = 0.75.
  return std::clamp((local.x + picture->Pivot.x * size.x) / size.x, 0.0f, 1.0f);
}

// The result is only as fine as the vertex spacing. A mesh without one uv per vertex gives 0.
float ThreadsOperation::AlongStrip(const Engine::MeshRenderer& wound, Engine::Vec3 point) {
  const auto& mesh = wound.GetMesh();
  if (!mesh || mesh->Uvs.size() != mesh->Vertices.size()) return 0;
  const Engine::Mat4& m = wound.GetTransform().LocalToWorldMatrix();
  float nearest = -1, v = 0;
  for (std::size_t i = 0; i < mesh->Vertices.size(); ++i) {
    const float distance = glm::length(Engine::Vec3(m * Engine::Vec4(mesh->Vertices[i], 1)) - point);
    if (nearest < 0 || distance < nearest) {
      nearest = distance;
      v = mesh->Uvs[i].y;
    }
  }
  return std::clamp(v, 0.0f, 1.0f);
}

void ThreadsOperation::FadeWound(float progress) {
  Engine::SpriteRenderer* picture = _wound.Get();
  Engine::MeshRenderer* strip = _stripWound.Get();
  if (picture == nullptr && strip == nullptr) return;
  // The stretch closed, as fractions of the picture's width or of the strip's v.
  float from = 0, to = 0;
  const int done = StitchesDone(progress);
  if (done >= StitchCount()) {
    to = 1;
  } else if (done > 0) {
    const Engine::Vec3 first = PathPoint(0);
    const Engine::Vec3 last = PathPoint(static_cast<float>(done) / static_cast<float>(StitchCount()));
    const float start = picture != nullptr ? AcrossWound(*picture, first) : AlongStrip(*strip, first);
    const float reached = picture != nullptr ? AcrossWound(*picture, last) : AlongStrip(*strip, last);
    // The path may run either way across the cut. Going from 0.1 to 0.5 fades 0 to 0.5; going from
    // 0.9 to 0.5 fades 0.5 to 1, so the side where the stitching began is always the closed one.
    from = start <= reached ? 0 : reached;
    to = start <= reached ? reached : 1;
  }
  if (picture != nullptr) picture->SetFadedSpan(from, to, HEALED_ALPHA);
  if (strip != nullptr) strip->SetFadedSpan(from, to, HEALED_ALPHA);
}

void ThreadsOperation::SetAnimationTime(float progress) {
  HintedSwipeOperation::SetAnimationTime(progress);
  FadeWound(progress);
}

void ThreadsOperation::CompleteOperation() {
  // Closes the whole cut even if the last animation step came with a progress below 1.
  FadeWound(1);
  HintedSwipeOperation::CompleteOperation();
}
