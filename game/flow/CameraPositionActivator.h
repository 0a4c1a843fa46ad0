#pragma once
// Keeps at most one registered camera position active. One per game scene (a single instance of
// the scene's container). Positions are held weakly: one that dies is simply skipped.
//
// Choices where the rules are open: asking for a key that nothing registered turns the current
// position off and leaves none active (the view returns to the operation camera); a second
// position under a key already present is an authoring fault, logged and ignored.

#include "engine/core/Ref.h"
#include "game/flow/CameraPosition.h"
#include "game/flow/OperationPositions.h"

#include <typeindex>
#include <unordered_map>

class CameraPositionActivator {
 public:
  // Registers `position` under its GetOperationType() and deactivates its object; a position
  // already registered is left alone.
  void AddCamera(CameraPosition& position);
  // Turns the current position off, then the one registered under `type` on (if any).
  void SetCameraByType(std::type_index type);
  // The same, keyed by the concrete type of `position`.
  void SetCameraByType(const IOperationPosition& position);

  // The active position, or null.
  [[nodiscard]] CameraPosition* CurrentPosition() const { return _currentPosition.Get(); }
  [[nodiscard]] std::size_t Count() const { return _cameras.size(); }

 private:
  std::unordered_map<std::type_index, Engine::Ref<CameraPosition>> _cameras;
  Engine::Ref<CameraPosition> _currentPosition;
};
