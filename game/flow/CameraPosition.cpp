/*
 * Registers camera positions with the activator on injection and supplies the type keys it files
 * them under; given no activator, a position stays unregistered and its object is not deactivated.
 */
#include "game/flow/CameraPosition.h"

#include "engine/authoring/TypeRegistry.h"
#include "game/flow/CameraPositionActivator.h"
#include "game/flow/OperationPositions.h"

void CameraPosition::Construct(const std::shared_ptr<CameraPositionActivator>& controller) {
  if (controller) controller->AddCamera(*this);
}

std::type_index DefaultCameraPosition::GetOperationType() const {
  return typeid(IDefaultCameraPosition);
}

// This names the component class itself, because the activator looks operations up by their
// component's concrete type.
std::type_index RightHandCamera::GetOperationType() const {
  return typeid(RightHandPosition);
}
