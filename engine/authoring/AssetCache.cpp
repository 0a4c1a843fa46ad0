/*
 * Turns an asset path and a requested C++ type into one shared object per path, or per path and
 * type for files that are not JSON. LoadOrThrow decides the route: a type's own file loader, the
 * cached object, a cycle error, or a fresh read through LoadFile. LoadFile hands its LoadContext a
 * pointer to this cache, so an asset named inside a file comes back into LoadOrThrow while the
 * outer path is still on _loading. Failures travel as AuthoringError, and LoadLogged is where they
 * become a log line and null.
 */
#include "engine/authoring/AssetCache.h"

#include "engine/authoring/Authoring.h"
#include "engine/authoring/Prefab.h"
#include "engine/authoring/SceneLoader.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// "items/blade-1.item.json" -> "blade-1".
std::string NameFromPath(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot, so both ".item" and ".json" go. A name that starts with a dot stays
  // whole instead of becoming empty.
  std::size_t dot = file.find('.');
  if (dot != std::string::npos && dot > 0) file.resize(dot);
  return file;
}

// Asset accepts everything and Prefab is settled by dynamic_cast, so neither needs a registry
// entry. For other types the answer is no as soon as either side is unregistered.
bool IsOfType(const Asset& asset, std::type_index type, const TypeRegistry& registry) {
  if (type == std::type_index(typeid(Asset))) return true;
  if (type == std::type_index(typeid(Prefab))) return dynamic_cast<const Prefab*>(&asset) != nullptr;
  const TypeInfo* requested = registry.Find(type);
  const TypeInfo* actual = registry.TypeOf(asset);
  return requested != nullptr && actual != nullptr && actual->IsA(*requested);
}

std::string TypeLabel(std::type_index type, const TypeRegistry& registry) {
  if (const TypeInfo* info = registry.Find(type)) return info->Name;
  if (type == std::type_index(typeid(Prefab))) return "object template";
  return type.name();
}

// An object template file (it has "objects"): exactly one root object.
std::shared_ptr<Asset> ReadTemplate(const nlohmann::json& document, LoadContext& context, std::type_index type,
                                    const TypeRegistry& registry) {
  // A plain Asset request accepts a template too, because its caller takes whatever the file
  // holds.
  if (type != std::type_index(typeid(Prefab)) && type != std::type_index(typeid(Asset)))
    context.Fail(fmt::format("is an object template, not of type {}", TypeLabel(type, registry)));
  auto roots = SceneLoader::Build(document, context);
  // Fail throws, so front() below is reached only with exactly one element.
  if (roots.size() != 1)
    context.Fail(fmt::format("a template has exactly one root object, this one has {}", roots.size()));
  auto prefab = std::make_shared<Prefab>();
  prefab->SetRoot(std::move(roots.front()));
  return prefab;
}

// The type a data asset file is of: the one its "type" names, else the requested one. Fails unless
// it is a data asset type that can be created and is what was requested.
const TypeInfo& DataAssetTypeOf(const nlohmann::json& document, LoadContext& context, const TypeInfo* requested,
                                const TypeRegistry& registry) {
  const TypeInfo* info = nullptr;
  if (auto t = document.find("type"); t != document.end()) {
    if (!t->is_string()) {
      FieldScope field(context, "type");
      context.FailKind("a type name", *t);
    }
    info = registry.Find(t->get<std::string>());
    if (info == nullptr) context.Fail(fmt::format("unknown type '{}'", t->get<std::string>()));
  } else if (requested != nullptr) {
    info = requested;
  } else {
    context.Fail("missing \"type\"");
  }
  // Comes before the general checks to give the more useful message: a template without "objects"
  // would have no root.
  if (info->Type == std::type_index(typeid(Prefab))) context.Fail("an object template needs \"objects\"");
  if (info->Kind != TypeKind::Asset) context.Fail(fmt::format("'{}' is not a data asset type", info->Name));
  if (!info->CreateAsset)
    context.Fail(fmt::format("'{}' cannot be created (abstract, or no default constructor)", info->Name));
  // IsA lets a file name a derived type when a base was requested. With no registered requested
  // type, the type named by the file stands.
  if (requested != nullptr && !info->IsA(*requested))
    context.Fail(fmt::format("is of type {}, not {}", info->Name, requested->Name));
  return *info;
}

// A data asset file: its fields, or the whole document for a type that reads itself.
std::shared_ptr<Asset> ReadDataAsset(const nlohmann::json& document, LoadContext& context, const TypeInfo* requested,
                                     std::type_index type, const TypeRegistry& registry) {
  if (type == std::type_index(typeid(Prefab))) context.Fail("is not an object template (no \"objects\")");
  if (!document.is_object()) context.FailKind("an object", document);
  const TypeInfo& info = DataAssetTypeOf(document, context, requested, registry);
  std::shared_ptr<Asset> asset;
  // A self-reading type gets the document with "type" still in it, and reports failure by
  // returning null.
  if (info.ReadJson) {
    asset = info.ReadJson(document, context);
    if (!asset) context.Fail(fmt::format("could not be read as {}", info.Name));
  } else {
    asset = info.CreateAsset();
    // "type" was consumed above and has to be skipped, since ReadFields treats unknown keys as
    // errors. FromAsset supplies the pointer to the concrete type that ReadFields expects.
    ReadFields(info, info.FromAsset(asset.get()), document, context, {"type"});
  }
  // SceneLoader::Build does this itself for templates. Here it turns a "#id" with no registered
  // object into an error instead of a field left silently unset.
  context.ResolveReferences();
  return asset;
}

}  // namespace

AssetCache::AssetCache(Runtime& runtime) : _runtime(&runtime), _registry(&TypeRegistry::Global()) {}

// _runtime stays null, so Root() answers with the fixed folder and file loaders receive a null
// runtime. The registry is kept by pointer and must outlive the cache.
AssetCache::AssetCache(std::string root, const TypeRegistry& registry) : _root(std::move(root)), _registry(&registry) {}

// Both caches are keyed by relative path, so changing AssetsRoot affects only files that are not
// loaded yet.
std::string AssetCache::Root() const {
  return _runtime != nullptr ? _runtime->AssetsRoot : _root;
}

// Catches AuthoringError alone; another exception, for example from OnLoaded, passes through to
// the caller.
std::shared_ptr<Asset> AssetCache::LoadLogged(const std::string& path, std::type_index type) {
  try {
    return LoadOrThrow(path, type);
  } catch (const AuthoringError& e) {
    Log::Error("{}", e.what());
    return nullptr;
  }
}

std::shared_ptr<Asset> AssetCache::LoadOrThrow(const std::string& path, std::type_index type) {
  if (!Files::IsSafeRelativePath(path))
    throw AuthoringError(fmt::format("'{}': an asset path is a relative path inside the assets folder", path));
  // Tested before _assets because these files are cached by path and type. A type that does not
  // load this extension falls through to the JSON route.
  if (const TypeInfo* info = _registry->Find(type); info != nullptr && info->LoadsFile(path))
    return LoadNonJson(path, *info);
  // A path has one JSON object whatever type is asked for, so a mismatch is an error and not a
  // second read.
  if (auto it = _assets.find(path); it != _assets.end()) {
    if (!IsOfType(*it->second, type, *_registry))
      throw AuthoringError(fmt::format("{}: is not of type {}", path, TypeLabel(type, *_registry)));
    return it->second;
  }
  // A file enters _assets only after it is completely read, so a path found here was requested by
  // something it is itself loading.
  for (const auto& loading : _loading) {
    if (loading != path) continue;
    std::string chain;
    bool inCycle = false;
    for (const auto& p : _loading) {
      // The chain starts at the repeated path, not at the outermost file: with _loading a, b, c
      // and a request for b, it reads "b -> c -> b".
      inCycle = inCycle || p == path;
      if (inCycle) chain += p + " -> ";
    }
    throw AuthoringError(fmt::format("{}: reference cycle: {}{}", path, chain, path));
  }
  return LoadFile(path, _registry->Find(type), type);
}

std::shared_ptr<Asset> AssetCache::LoadFile(const std::string& path, const TypeInfo* requested, std::type_index type) {
  Files::LimitedRead read = Files::ReadLimited(Files::Join(Root(), path), SceneLoader::MAX_FILE_BYTES);
  if (read.Problem == Files::ReadProblem::Missing)
    throw AuthoringError(fmt::format("{}: file not found under '{}'", path, Root()));
  if (!read.Text) throw AuthoringError(fmt::format("{}: refused under '{}': {}", path, Root(), read.Error));
  const std::optional<std::string>& text = read.Text;

  // Pops itself even when reading throws, so a failed load never looks like a cycle later.
  struct LoadingScope {
    std::vector<std::string>& Stack;
    ~LoadingScope() { Stack.pop_back(); }
  };
  // Pushed before the guard exists, because the guard's destructor pops unconditionally. Nested
  // loads pop their own entries first, so the back is this path again when the guard runs.
  _loading.push_back(path);
  LoadingScope scope{_loading};

  nlohmann::json document = SceneLoader::Parse(*text, path);
  LoadContext context(path, *_registry, this);
  std::shared_ptr<Asset> asset;
  try {
    const bool isTemplate = document.is_object() && document.contains("objects");
    asset = isTemplate ? ReadTemplate(document, context, type, *_registry)
                       : ReadDataAsset(document, context, requested, type, *_registry);
  } catch (const nlohmann::json::exception& e) {
    // Library exceptions become AuthoringError here, so LoadLogged can handle them. Fail does not
    // return, which is why asset is set below.
    context.Fail(e.what());
  }
  // A name the file gave itself (a self-reading format's "name") wins over the file name.
  asset->SetAssetIdentity(path, asset->AssetName().empty() ? NameFromPath(path) : asset->AssetName());
  // Runs after the identity is set, so the hook can use path and name, and before caching, so a
  // throwing hook leaves nothing in _assets.
  asset->OnLoaded();
  _assets.emplace(path, asset);
  return asset;
}

std::shared_ptr<Asset> AssetCache::LoadNonJson(const std::string& path, const TypeInfo& type) {
  // The type is part of the key: one picture requested as Texture and as Sprite makes two entries.
  FileKey key{path, type.Type};
  if (auto it = _fileAssets.find(key); it != _fileAssets.end()) return it->second;
  const std::string fullPath = Files::Join(Root(), path);
  if (!Files::Exists(fullPath)) throw AuthoringError(fmt::format("{}: file not found under '{}'", path, Root()));
  std::shared_ptr<Asset> asset = type.LoadFile(AssetFileRequest{path, fullPath, _runtime});
  if (!asset) throw AuthoringError(fmt::format("{}: cannot be read as {}", path, type.Name));
  // Load<T> casts the result dynamically, so a wrong type let through here would surface as a null
  // without any error logged.
  const TypeInfo* actual = _registry->TypeOf(*asset);
  if (actual == nullptr || !actual->IsA(type))
    throw AuthoringError(fmt::format("{}: the {} loader made an asset of another type", path, type.Name));
  // A loader may return an object that already has an identity, such as one shared with its
  // module's library; that identity is kept.
  if (asset->AssetPath().empty())
    asset->SetAssetIdentity(path, asset->AssetName().empty() ? NameFromPath(path) : asset->AssetName());
  _fileAssets.emplace(std::move(key), asset);
  return asset;
}

// Compares addresses over a linear scan, so a clone of a template or a child inside one gives an
// empty path.
std::string AssetCache::TemplatePathOf(const SceneObject& root) const {
  for (const auto& [path, asset] : _assets) {
    if (auto* prefab = dynamic_cast<const Prefab*>(asset.get()); prefab != nullptr && prefab->Root() == &root)
      return path;
  }
  return {};
}

}  // namespace Engine
