#pragma once
// engine/tasks: coroutines on the frame loop.
//
// - FrameTask (FrameTask.h): a routine hosted by a component, started with StartTask(host, task);
//   ends with its host's activation.
// - Task<T> (Task.h): a lazy awaitable task; awaited by other tasks, or started fire-and-forget with
//   Forget (optionally bound to an owner it ends with). WhenAll runs tasks side by side.
// - Waits (Wait.h): NextFrame, Seconds (scaled), RealSeconds, Until, While, EndOfFrame; each takes
//   an optional CancellationToken (Cancellation.h) and throws OperationCanceled when it is
//   cancelled, which ends a task quietly. Any other exception that ends a root task is logged as
//   "Task '<name>' failed: <what>" and counted (TaskScheduler::UnobservedErrorCount).
// - TaskScheduler (TaskScheduler.h): the runtime service that resumes them in FramePhase::Tasks,
//   in start order, and end-of-frame waits in FramePhase::Late.
//
// Ownership: the scheduler owns the coroutine frames of started tasks and destroys them when the
// task ends; a Task or FrameTask object owns its frame until it is started or awaited. TaskHandles
// and tokens are weak and may be kept past the task.
//
// Rules for writing coroutines (the compiler does not check them):
// - Never make a capturing lambda a coroutine: the captures live in the lambda object, which is
//   gone after the first suspension. Use a member function or a free function taking arguments by
//   value. (Capturing lambdas as Until/While conditions are fine: the wait keeps them.)
// - No reference or pointer parameters that outlive the caller's frame: pass values and Ref<T>
//   handles, and re-check every Ref after each suspension (`if (!_target) co_return;`).
// - A member-function task keeps `this`; that is safe because the task never resumes after its
//   host is gone, but destructors of its locals must not touch the host (they may run after it).
// - Keep no raw pointer to a scene object or component across a co_await.
// - g++ 12 destroys an object that was never constructed when a temporary with a destructor is an
//   argument inside a co_await expression (`co_await Wait::Until([ref] {...})` with a capture that
//   owns something, `co_await Load(std::string("x"))`). Name such values first:
//   `auto ready = [ref] {...}; co_await Wait::Until(ready);`. Captures of `this`, pointers and
//   plain numbers are unaffected; clang is unaffected.

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Coroutine.h"
#include "engine/tasks/FrameTask.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Wait.h"
