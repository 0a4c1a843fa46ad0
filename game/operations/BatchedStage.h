#pragma once
// One stage of a level: operations offered together.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Ref.h"

#include <vector>

class Operation;

struct BatchedStage {
  std::vector<Engine::Ref<Operation>> Stage;
  static void Describe(Engine::TypeBuilder<BatchedStage>& t);
};
