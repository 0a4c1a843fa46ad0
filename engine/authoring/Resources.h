#pragma once
// Built-in resources by name: Resources::Load<T>("ui/theme") reads assets/resources/ui/theme.json
// through the current runtime's asset cache (so a resource is one object, like any asset).
// A name is a relative path without extension; names with "..", absolute names and backslashes
// are refused with an error and nothing is loaded.

#include "engine/authoring/AssetCache.h"

#include <memory>
#include <string>

namespace Engine::Resources {

// The asset path of a resource name ("resources/<name>.json"), or empty (with an error logged)
// for a name that is refused.
[[nodiscard]] std::string PathOf(const std::string& name);

template <class T>
[[nodiscard]] std::shared_ptr<T> Load(const std::string& name) {
  std::string path = PathOf(name);
  if (path.empty()) return nullptr;
  return Runtime::Current().Service<AssetCache>().template Load<T>(path);
}

}  // namespace Engine::Resources
