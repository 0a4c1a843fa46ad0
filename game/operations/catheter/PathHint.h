#pragma once
// The idle hint of the catheter and the threads: the hand sweeps the path from its start to its
// end at `speed` path fractions per second, rests 1 s of game time at the end, jumps back to the
// start and sweeps again, for as long as the operation stays enabled or until the task is stopped.
// A trail behind the hand, when given, is wiped at every jump back so it never shows an old sweep.

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/tasks/Tasks.h"
#include "game/operations/stroke/SwipeOperation.h"

namespace PathHint {

// Host it on `path` (StartTask(*path, Sweep(...))). It shows the hand on its first pass.
Engine::FrameTask Sweep(Engine::Ref<SwipeOperation> path, Engine::Ref<Engine::Transform> hand, float speed,
                        Engine::Ref<Engine::TrailRenderer> trail);

// Hides the hand and parks it at `start`; wipes the trail when there is one.
void Park(Engine::Transform* hand, const Engine::Vec3& start, Engine::TrailRenderer* trail);

}  // namespace PathHint
