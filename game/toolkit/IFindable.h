#pragma once
// Something the toolkit's searches (Utilities::GetNearestObject, GetObjectsAtRange) can find: a
// position in the world and a priority that the nearest-object search may prefer.

#include "engine/core/Math.h"

namespace DarirUreDuvideder::SearchSystem {

class IFindable {
 public:
  virtual ~IFindable() = default;

  // The world position the searches measure from (all three components; the 2D searches ignore y).
  [[nodiscard]] virtual Engine::Vec3 Position() const = 0;
  virtual void SetPosition(const Engine::Vec3& position) = 0;
  // Higher wins when the nearest-object search checks priorities.
  [[nodiscard]] virtual int Priority() const = 0;
};

}  // namespace DarirUreDuvideder::SearchSystem
