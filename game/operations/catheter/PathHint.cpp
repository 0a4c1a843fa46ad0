/*
 * Moves a hint hand along an operation's path one frame at a time, and resets it afterwards. The
 * sweep has no cleanup of its own for when it is stopped, so callers stop the task first and then
 * park the hand.
 */
#include "game/operations/catheter/PathHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace PathHint {

Engine::FrameTask Sweep(Engine::Ref<SwipeOperation> path, Engine::Ref<Engine::Transform> hand, float speed,
                        Engine::Ref<Engine::TrailRenderer> trail) {
  if (Engine::Transform* h = hand.Get()) h->Owner().SetActive(true);
  float t = 0;
  // The reference is tested again after each suspension, because the operation can be destroyed in
  // between.
  while (path && path->Enabled()) {
    t += speed * Engine::Time::DeltaTime();
    // At speed 0.4, t passes 1 after about 2.5 s; the clamp keeps that last overshooting step on
    // the end point.
    if (Engine::Transform* h = hand.Get()) h->SetPosition(path->PathPoint(std::clamp(t, 0.0f, 1.0f)));
    if (t > 1) {
      co_await Engine::Wait::Seconds(1);
      if (!path) co_return;
      t = 0;
      if (Engine::Transform* h = hand.Get()) h->SetPosition(path->StartPosition());
      if (Engine::TrailRenderer* tr = trail.Get()) tr->Clear();
    }
    co_await Engine::Wait::NextFrame();
  }
}

void Park(Engine::Transform* hand, const Engine::Vec3& start, Engine::TrailRenderer* trail) {
  if (hand != nullptr) {
    hand->Owner().SetActive(false);
    hand->SetPosition(start);
  }
  if (trail != nullptr) trail->Clear();
}

}  // namespace PathHint
