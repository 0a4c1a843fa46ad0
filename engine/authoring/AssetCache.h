#pragma once
// The asset cache: data assets and object templates loaded from JSON files under assets/, one
// object per file. Load<T>(path) returns the same shared_ptr for the same path for as long as the
// cache lives (a runtime service: runtime.Service<AssetCache>()), so assets compare by identity.
//
// Paths are relative to the assets folder ("items/blade-1.item.json") and must stay inside it:
// absolute paths, ".." and backslashes are refused. A data asset file is {"type": "ItemData",
// fields...}; "type" may be left out when the requested type is a concrete registered one. A file
// with "objects" is an object template (Prefab). A failed load caches nothing and logs one error
// that names the file; an asset that (through its fields) refers back to a file still being
// loaded is a reference cycle, reported as an error instead of recursing.
//
// Files that are not JSON (pictures, sounds) are read by the loader their type registers
// (TypeBuilder::LoadsFiles, e.g. Texture and Sprite for "png"/"svg", AudioClip for "wav"/"ogg"):
// a path whose extension the requested type loads goes to that loader. Such assets are cached per
// path and type, because one picture file is both a Texture and a Sprite; the loaders go through
// their module's library when there is a runtime (TextureLibrary), so code that asks the library
// directly gets the same object. Types that read their own JSON (TypeBuilder::ReadsJson, e.g.
// AnimationClip) get the whole document instead of a field list; a name such a reader gives the
// asset is kept, otherwise the name comes from the file name.

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Asset.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Runtime;
class SceneObject;

class AssetCache {
 public:
  // Reads files under runtime.AssetsRoot (read at each load, so a test may point it elsewhere).
  explicit AssetCache(Runtime& runtime);
  explicit AssetCache(std::string root, const TypeRegistry& registry = TypeRegistry::Global());
  AssetCache(const AssetCache&) = delete;
  AssetCache& operator=(const AssetCache&) = delete;

  // The asset at `path`, loaded on first use; null (with an error logged naming the file) when
  // the file is missing or malformed or holds another type.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> Load(const std::string& path) {
    static_assert(std::is_base_of_v<Asset, T>, "AssetCache::Load needs an Asset type");
    return std::dynamic_pointer_cast<T>(LoadLogged(path, std::type_index(typeid(T))));
  }
  // As Load, but throws AuthoringError instead of logging (used while reading other files).
  std::shared_ptr<Asset> LoadOrThrow(const std::string& path, std::type_index type);

  // JSON assets and templates by path (file-loaded assets are counted by FileAssetCount).
  [[nodiscard]] bool IsLoaded(const std::string& path) const { return _assets.count(path) != 0; }
  [[nodiscard]] std::size_t Count() const { return _assets.size(); }
  [[nodiscard]] std::size_t FileAssetCount() const { return _fileAssets.size(); }
  // The path of the template whose prototype root is `root`, or empty.
  [[nodiscard]] std::string TemplatePathOf(const SceneObject& root) const;

  [[nodiscard]] std::string Root() const;
  [[nodiscard]] const TypeRegistry& Registry() const { return *_registry; }

 private:
  std::shared_ptr<Asset> LoadLogged(const std::string& path, std::type_index type);
  std::shared_ptr<Asset> LoadFile(const std::string& path, const TypeInfo* requested, std::type_index type);
  std::shared_ptr<Asset> LoadNonJson(const std::string& path, const TypeInfo& type);

  Runtime* _runtime = nullptr;
  std::string _root;
  const TypeRegistry* _registry;
  std::unordered_map<std::string, std::shared_ptr<Asset>> _assets;
  struct FileKey {
    std::string Path;
    std::type_index Type;
    bool operator==(const FileKey&) const = default;
  };
  struct FileKeyHash {
    std::size_t operator()(const FileKey& k) const { return std::hash<std::string>()(k.Path) ^ k.Type.hash_code(); }
  };
  std::unordered_map<FileKey, std::shared_ptr<Asset>, FileKeyHash> _fileAssets;
  std::vector<std::string> _loading;  // files being read, outermost first
};

// Facade on the current runtime's cache.
namespace Assets {
template <class T>
[[nodiscard]] std::shared_ptr<T> Load(const std::string& path);
}

}  // namespace Engine

#include "engine/core/Runtime.h"

namespace Engine::Assets {
template <class T>
std::shared_ptr<T> Load(const std::string& path) {
  return Runtime::Current().Service<AssetCache>().template Load<T>(path);
}
}  // namespace Engine::Assets
