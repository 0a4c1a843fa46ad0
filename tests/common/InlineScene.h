#pragma once
// A scene written inline in a test, loaded by name through the runtime's scene source; the assets
// it names come from the runtime's assets folder (the project's assets/ in a RuntimeTest).

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Testing {

// Makes the scene `name` read `text` (which must outlive the runtime) and loads it now. False when
// it did not load.
inline bool LoadInlineScene(Runtime& runtime, const char* text, const std::string& name) {
  Runtime* owner = &runtime;
  runtime.SetSceneSource(
      [owner, text, name](const std::string&) -> std::optional<std::vector<std::unique_ptr<SceneObject>>> {
        return SceneLoader::LoadText(text, name + ".json", TypeRegistry::Global(), &owner->Service<AssetCache>());
      });
  return runtime.LoadSceneNow(name);
}

}  // namespace Engine::Testing
