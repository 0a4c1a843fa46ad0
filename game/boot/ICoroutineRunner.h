#pragma once
// Something that hosts frame tasks for plain classes, which cannot host them themselves.

#include "engine/tasks/FrameTask.h"

namespace CodeBase::Infrastructure {

class ICoroutineRunner {
 public:
  virtual ~ICoroutineRunner() = default;
  virtual Engine::TaskHandle StartCoroutine(Engine::FrameTask coroutine) = 0;
};

}  // namespace CodeBase::Infrastructure
