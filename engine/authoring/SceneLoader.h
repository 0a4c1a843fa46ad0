#pragma once
// The scene and template file reader and writer (format: docs/authoring.md).
//
// Loading builds every object and component detached and dormant first, resolves "#id"
// references once all of them exist, and hands back the roots only when the whole file was read:
// a malformed file throws AuthoringError (naming the file, the object and the field) and leaves
// nothing behind. The caller attaches the roots, which runs injection and the lifecycle hooks.

#include "engine/authoring/Authoring.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetCache;
class Runtime;
class SceneObject;
class TypeRegistry;

namespace SceneLoader {

// Parses JSON text (nesting deeper than MAX_DEPTH is refused); throws AuthoringError naming `file`.
inline constexpr int MAX_DEPTH = 64;
// The largest scene or authored data file read (8 MiB, far above any the game has); a larger one is
// refused before it is read.
inline constexpr std::size_t MAX_FILE_BYTES = std::size_t{8} * 1024 * 1024;
// A file's parent links may nest objects at most this deep (a root is at depth 0); a deeper object
// is refused with an AuthoringError naming it. Real scenes are a few dozen levels deep at most.
inline constexpr std::size_t MAX_HIERARCHY_DEPTH = 1000;
[[nodiscard]] nlohmann::json Parse(std::string_view text, const std::string& file);

// The detached roots of a parsed scene or template document, in file order.
[[nodiscard]] std::vector<std::unique_ptr<SceneObject>> Build(const nlohmann::json& document, LoadContext& context);
// Parse + Build.
[[nodiscard]] std::vector<std::unique_ptr<SceneObject>> LoadText(std::string_view text, const std::string& file,
                                                                 const TypeRegistry& registry, AssetCache* assets);

// Reads <runtime.AssetsRoot>/scenes/<name>.json through the runtime's asset cache; nullopt with
// an error line when the scene is missing or malformed.
[[nodiscard]] std::optional<std::vector<std::unique_ptr<SceneObject>>> LoadScene(Runtime& runtime,
                                                                                 const std::string& name);

// The document for `roots` and their subtrees (ids are made from names, unique in the file).
// References to objects outside them must point at template roots known to `assets`; otherwise
// AuthoringError.
[[nodiscard]] nlohmann::json Write(const std::vector<const SceneObject*>& roots, const TypeRegistry& registry,
                                   const AssetCache* assets);
// Stable text: sorted keys, two-space indentation, a final newline.
[[nodiscard]] std::string ToText(const nlohmann::json& document);

}  // namespace SceneLoader

// Makes `runtime` build scenes from assets/scenes/<name>.json.
void InstallSceneLoader(Runtime& runtime);

}  // namespace Engine
