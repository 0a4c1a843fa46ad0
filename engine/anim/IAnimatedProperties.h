#pragma once
// Implemented by components whose colours or material values clips animate (sprite and mesh
// renderers, UI graphics). A clip's colour and float tracks call every such component on the
// track's object; a component answers false for a property it does not have.

#include "engine/core/Math.h"

#include <string_view>

namespace Engine {

class IAnimatedProperties {
 public:
  virtual ~IAnimatedProperties() = default;
  virtual bool SetAnimatedColor(std::string_view property, const Color& value) = 0;
  virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
};

}  // namespace Engine
