/*
 * Checks a resource name before building its path: "ui/theme" becomes "resources/ui/theme.json", a
 * refused name an empty string.
 */
#include "engine/authoring/Resources.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Engine::Resources {

std::string PathOf(const std::string& name) {
  if (!Files::IsSafeRelativePath(name)) {
    Log::Error("Resources.Load: '{}' is not a resource name (a relative path inside assets/resources)", name);
    return {};
  }
  return "resources/" + name + ".json";
}

}  // namespace Engine::Resources
