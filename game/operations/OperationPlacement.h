#pragma once
// Where an operation's target button is shown: the pivot when set, else this object.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/operations/Operation.h"

class OperationPlacement : public Engine::Component {
 public:
  using Requires = std::tuple<Operation>;

  [[nodiscard]] Engine::Transform& PlacementTransform() const {
    if (Engine::Transform* pivot = _pivot.Get()) return *pivot;
    return GetTransform();
  }

  static void Describe(Engine::TypeBuilder<OperationPlacement>& t);

 private:
  Engine::Ref<Engine::Transform> _pivot;
};
