#pragma once
// Frame tasks: coroutines hosted by a component, the engine's per-frame routines.
//
//   FrameTask Blinker::Blink() {
//     while (true) {
//       _light->SetEnabled(!_light->Enabled());
//       co_await Wait::Seconds(0.5);
//     }
//   }
//   _blink = StartTask(*this, Blink());
//
// The first pass runs inside StartTask, up to the first wait. The task ends, without being resumed
// again, when its host stops being active and enabled (deactivated, disabled or destroyed), when
// its handle is stopped, or when the body returns. Re-activating the host does not restart it.
// A frame task may await another FrameTask or a Task<T>; the awaited one runs inside it and ends
// with it.

#include "engine/core/Component.h"
#include "engine/tasks/TaskPromise.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Wait.h"

#include <string>

namespace Engine {

class [[nodiscard]] FrameTask : public Detail::TaskBase<void, FrameTask> {
  using Base = Detail::TaskBase<void, FrameTask>;

 public:
  using promise_type = Base::PromiseType;
  using Base::Base;

 private:
  friend TaskHandle StartTask(Component& host, FrameTask task, std::string name);
  Handle Take() noexcept { return Release(); }
};

// Starts `task` on `host` and runs its first pass now. `name` appears in the error line when the
// task throws (the host object's name when empty). A host that is not active and enabled, or an
// empty task, is rejected with an error and an empty handle; the task's frame is freed.
TaskHandle StartTask(Component& host, FrameTask task, std::string name = {});

}  // namespace Engine
