#pragma once
// Camera positions: scene objects carrying a virtual camera that the CameraPositionActivator turns
// on one at a time. Each kind registers itself with the activator when it is injected, under the
// key its GetOperationType() names; registration deactivates its object.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"

#include <memory>
#include <typeindex>

class CameraPositionActivator;

class CameraPosition : public Engine::Component {
 public:
  void Construct(const std::shared_ptr<CameraPositionActivator>& controller);
  // The key under which this position is registered.
  [[nodiscard]] virtual std::type_index GetOperationType() const = 0;

  static void Describe(Engine::TypeBuilder<CameraPosition>& t);
};

// The view between operations.
class DefaultCameraPosition : public CameraPosition {
 public:
  [[nodiscard]] std::type_index GetOperationType() const override;
  static void Describe(Engine::TypeBuilder<DefaultCameraPosition>& t);
};

// The view for operations whose object carries a RightHandPosition.
class RightHandCamera : public CameraPosition {
 public:
  [[nodiscard]] std::type_index GetOperationType() const override;
  static void Describe(Engine::TypeBuilder<RightHandCamera>& t);
};
