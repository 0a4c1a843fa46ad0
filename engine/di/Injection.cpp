#include "engine/di/Injection.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/di/Container.h"

#include <exception>

namespace Engine::Di {

bool InjectComponent(Component& component, Container& container) {
  try {
    container.Registry().InjectInto(component, container);
    return true;
  } catch (const std::exception& e) {
    Log::Error("Injection of '{}' on '{}' failed: {}", container.NameOf(std::type_index(typeid(component))),
               component.Owner().Name(), e.what());
    return false;
  }
}

}  // namespace Engine::Di
