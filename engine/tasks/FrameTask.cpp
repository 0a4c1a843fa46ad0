#include "engine/tasks/FrameTask.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

TaskHandle StartTask(Component& host, FrameTask task, std::string name) {
  if (name.empty()) name = host.Owner().Name();
  if (!task.IsValid()) {
    Log::Error("StartTask: the task '{}' is empty (moved from or already started)", name);
    return {};
  }
  if (!host.IsActiveAndEnabled()) {
    // The task would end before its first pass; say so rather than silently doing nothing.
    Log::Error("StartTask: '{}' cannot start because its host is not active and enabled", name);
    return {};
  }
  auto handle = task.Take();
  return TaskScheduler::Current().Start(handle, handle.promise(), std::move(name), &host, nullptr);
}

}  // namespace Engine
