#pragma once
// How an operation asks for a camera position: a component on the operation's object that
// implements IOperationPosition selects the position registered under the component's concrete
// type. IDefaultCameraPosition is only a key: the view between operations.

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Component.h"

class IOperationPosition {
 public:
  virtual ~IOperationPosition() = default;
};

class IDefaultCameraPosition : public IOperationPosition {};

// Placed on operations that are performed with the right hand in view.
class RightHandPosition : public Engine::Component, public IOperationPosition {
 public:
  static void Describe(Engine::TypeBuilder<RightHandPosition>& t) { (void)t; }
};
