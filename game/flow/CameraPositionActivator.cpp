/*
 * Maps type keys to camera positions and switches views by deactivating the current position's
 * object before activating the next one.
 */
#include "game/flow/CameraPositionActivator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void CameraPositionActivator::AddCamera(CameraPosition& position) {
  // A repeated registration of the same position ends here; otherwise it would be reported as
  // clashing with itself.
  for (const auto& [key, registered] : _cameras)
    if (registered.Get() == &position) return;
  const std::type_index key = position.GetOperationType();
  // An entry whose reference has become null no longer blocks its key, so a new position can take
  // it over.
  if (auto found = _cameras.find(key); found != _cameras.end() && found->second.Get() != nullptr) {
    Engine::Log::Error("CameraPositionActivator: '{}' asks for a position key that '{}' already has; ignored",
                       position.Owner().Name(), found->second->Owner().Name());
    return;
  }
  _cameras[key] = Engine::Ref<CameraPosition>(&position);
  position.Owner().SetActive(false);
}

void CameraPositionActivator::SetCameraByType(std::type_index type) {
  if (CameraPosition* current = _currentPosition.Get()) current->Owner().SetActive(false);
  auto found = _cameras.find(type);
  // An unknown key clears the current position, and no other camera is activated in its place.
  _currentPosition = found != _cameras.end() ? found->second : Engine::Ref<CameraPosition>();
  if (CameraPosition* next = _currentPosition.Get()) next->Owner().SetActive(true);
}

void CameraPositionActivator::SetCameraByType(const IOperationPosition& position) {
  // Applied to the reference, typeid gives the concrete class: a RightHandPosition yields the key
  // RightHandCamera registers under.
  SetCameraByType(std::type_index(typeid(position)));
}
