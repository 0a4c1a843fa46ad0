/*
 * Turns an authored path into a reference that loads its template late. ReadTemplatePath checks
 * the JSON value while the naming file is read and hands path and cache to Assign, without opening
 * the template. The typed Get later calls LoadRoot once, and the shared state records that attempt
 * for every copy.
 */
#include "engine/authoring/TemplateRef.h"

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/Authoring.h"
#include "engine/authoring/Prefab.h"
#include "engine/authoring/TemplateRefField.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

void TemplateRefBase::Assign(std::string path, AssetCache* cache) {
  _path = std::move(path);
  _cache = cache;
  // A new state, not a cleared one: copies made earlier share the old state and keep what they
  // resolved.
  _state = std::make_shared<State>();
}

SceneObject* TemplateRefBase::LoadRoot() const {
  // Set before any exit, so a failed load is not retried or logged again.
  _state->Tried = true;
  // An authored null has no cache either, so testing the path first keeps it silent.
  if (_path.empty()) return nullptr;
  if (_cache == nullptr) {
    Log::Error("'{}': no asset cache to load the template from", _path);
    return nullptr;
  }
  std::shared_ptr<Prefab> prefab = _cache->Load<Prefab>(_path);
  if (!prefab) return nullptr;  // the cache logged why
  if (prefab->Root() == nullptr) Log::Error("'{}' is not an object template", _path);
  return prefab->Root();
}

namespace Detail {
void ReadTemplatePath(TemplateRefBase& out, const nlohmann::json& value, LoadContext& context) {
  if (value.is_null()) {
    out.Assign("", nullptr);
    return;
  }
  if (!value.is_string()) context.FailKind("a template path or null", value);
  std::string path = value.get<std::string>();
  // Checked before the path is joined to the root, so the disk is not probed outside it.
  if (!Files::IsSafeRelativePath(path))
    context.Fail(fmt::format("'{}': a template path is a relative path inside the assets folder", path));
  AssetCache* cache = context.Assets();
  if (cache == nullptr) context.Fail(fmt::format("cannot name '{}': no asset cache", path));
  if (!Files::Exists(Files::Join(cache->Root(), path)))
    context.Fail(fmt::format("'{}': file not found under '{}'", path, cache->Root()));
  out.Assign(std::move(path), cache);
}
}  // namespace Detail

void LogTemplateWithoutComponent(const std::string& path) {
  Log::Error("'{}': the template's root has no component of the reference's type", path);
}

}  // namespace Engine
