#pragma once
// Switches the camera position when an operation starts (to the one its object asks for through
// an IOperationPosition component, if any) and back to the default one when any operation
// completes. Created as soon as the game scene's container starts; listens for the container's
// whole life and unsubscribes when it is destroyed.

#include "engine/di/Arguments.h"
#include "game/flow/CameraPositionActivator.h"
#include "game/level/LevelNotifier.h"

#include <memory>

class Operation;

class CameraOperationSwitcher {
 public:
  using Inject = Engine::Di::Ctor<std::shared_ptr<LevelNotifier>, std::shared_ptr<CameraPositionActivator>>;
  CameraOperationSwitcher(std::shared_ptr<LevelNotifier> levelNotifier,
                          std::shared_ptr<CameraPositionActivator> cameraPositionActivator);
  ~CameraOperationSwitcher();
  CameraOperationSwitcher(const CameraOperationSwitcher&) = delete;
  CameraOperationSwitcher& operator=(const CameraOperationSwitcher&) = delete;

 private:
  void SwitchCameras(Operation& operation);
  void ResetCamera(Operation& operation);

  std::shared_ptr<LevelNotifier> _levelNotifier;
  std::shared_ptr<CameraPositionActivator> _cameraPositionActivator;
};
