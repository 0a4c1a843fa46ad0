#pragma once
// Creates the target buttons of a level and enables those of a stage's instruments.
//
// For now it offers only the two operations the operations manager calls, and they record what
// they were asked (readable for tests and for the sandbox); the target buttons that float over the
// patient fill them in.

#include "game/operations/ItemData.h"

#include <memory>
#include <vector>

class OperationTargetHandler {
 public:
  virtual ~OperationTargetHandler() = default;
  // Once per level: one target per operation placement of the scene, keyed by its instrument.
  virtual void CollectTargets() { ++CollectCount; }
  // When a stage starts: the instruments whose targets are enabled, in the stage's order.
  virtual void ActivateTargets(const std::vector<std::shared_ptr<ItemData>>& items) { LastActivated = items; }

  int CollectCount = 0;
  std::vector<std::shared_ptr<ItemData>> LastActivated;
};
