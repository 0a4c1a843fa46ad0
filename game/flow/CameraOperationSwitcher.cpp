/*
 * Ties operation events to the camera: a start selects the view matching the operation's position
 * component, and a completion selects the default view.
 */
#include "game/flow/CameraOperationSwitcher.h"

#include "engine/core/SceneObject.h"
#include "game/flow/OperationPositions.h"
#include "game/operations/Operation.h"

CameraOperationSwitcher::CameraOperationSwitcher(std::shared_ptr<LevelNotifier> levelNotifier,
                                                 std::shared_ptr<CameraPositionActivator> cameraPositionActivator)
    : _levelNotifier(std::move(levelNotifier)), _cameraPositionActivator(std::move(cameraPositionActivator)) {
  // The subscriptions are tied to this object's address, so the destructor removes the same two
  // pairs; the shared pointer keeps the notifier alive until then.
  _levelNotifier->OnOperationStarted.Add(this, &CameraOperationSwitcher::SwitchCameras);
  _levelNotifier->OnOperationCompleted.Add(this, &CameraOperationSwitcher::ResetCamera);
}

CameraOperationSwitcher::~CameraOperationSwitcher() {
  _levelNotifier->OnOperationStarted.Remove(this, &CameraOperationSwitcher::SwitchCameras);
  _levelNotifier->OnOperationCompleted.Remove(this, &CameraOperationSwitcher::ResetCamera);
}

void CameraOperationSwitcher::SwitchCameras(Operation& operation) {
  // An operation without such a component leaves the current camera as it is.
  if (const auto* position = operation.GetComponent<IOperationPosition>())
    _cameraPositionActivator->SetCameraByType(*position);
}

void CameraOperationSwitcher::ResetCamera(Operation& operation) {
  (void)operation;
  // The interface type serves purely as a key, the one DefaultCameraPosition registers under.
  _cameraPositionActivator->SetCameraByType(typeid(IDefaultCameraPosition));
}
