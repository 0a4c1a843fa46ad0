/*
 * Reads a clamped target, pulling points beyond the radius back along their direction: an offset
 * of 10 with radius 5 becomes 5.
 */
#include "game/operations/OperationInstrument.h"

namespace OperationInstrument {

Engine::Vec3 ClampedTargetPosition::Value() const {
  if (_maxLength <= 0) return _value;
  const Engine::Vec3 d = _value - _initPosition;
  const float lengthSquared = glm::dot(d, d);
  if (lengthSquared > _maxLength * _maxLength) return _initPosition + d / std::sqrt(lengthSquared) * _maxLength;
  return _value;
}

}  // namespace OperationInstrument
