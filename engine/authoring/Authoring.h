#pragma once
// Authoring: the error type and the contexts that field readers, copiers and writers work in.
//
// A LoadContext belongs to one file being read. It knows where the reader is (file, object,
// component, field path) so that every error names them, it holds the file's object ids so that
// "#id" references resolve once every object of the file exists, and it loads referenced assets
// through the asset cache. A CloneContext maps the objects and components of a tree being cloned
// to their clones, so references inside the tree are remapped and everything else stays shared.
// A SaveContext gives the id of every object being written.
//
// None of these outlive the load, clone or save call that made them.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Asset;
class AssetCache;
class Component;
class SceneObject;
class TypeRegistry;
struct TypeInfo;

// A malformed authored file. The text names the file, the object, the component and the field.
class AuthoringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  // `assets` may be null: asset and template references then fail with an error.
  LoadContext(std::string file, const TypeRegistry& registry, AssetCache* assets);

  [[nodiscard]] const std::string& File() const { return _file; }
  [[nodiscard]] const TypeRegistry& Registry() const { return *_registry; }
  [[nodiscard]] AssetCache* Assets() const { return _assets; }

  // --- where the reader is -------------------------------------------------------------------
  void SetObject(std::string id, std::string name);
  void SetComponent(std::string typeName);
  void ClearObject();
  void ClearComponent() { _component.clear(); }
  void PushField(std::string_view name);
  void PushIndex(std::size_t index);
  void PopField();
  // "file: object 'id' (Name), component Type, field '_a._b[2]'".
  [[nodiscard]] std::string Location() const;
  // Throws AuthoringError with the location in front of `message`.
  [[noreturn]] void Fail(std::string_view message) const;
  // "expected <what>, got <json type>".
  [[noreturn]] void FailKind(std::string_view expected, const nlohmann::json& got) const;

  // --- references --------------------------------------------------------------------------
  // What a reference resolved to: an object and, for "#id:TypeName", the named component type.
  struct Target {
    SceneObject* Object = nullptr;
    const TypeInfo* ComponentType = nullptr;  // null for a plain "#id" or a template path
  };
  using ReferenceApply = std::function<void(const Target& target, LoadContext& context)>;
  // Reads a reference value: "#id" or "#id:TypeName" (applied once all objects of the file exist,
  // with this location restored for errors) or a template path (applied now, to its root).
  // The caller handles null.
  void ReadReference(const std::string& text, ReferenceApply apply);
  // Registers the objects of the file by id (the scene loader calls these).
  void AddObject(const std::string& id, SceneObject& object);
  [[nodiscard]] SceneObject* FindObject(const std::string& id) const;
  [[nodiscard]] bool HasObject(const std::string& id) const { return FindObject(id) != nullptr; }
  // Runs the deferred "#id" references; throws on a dangling one.
  void ResolveReferences();

  // --- assets --------------------------------------------------------------------------------
  // The asset at `path` (relative to assets/) of the registered type `type` or derived; throws.
  std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type);

 private:
  struct Where {
    std::string ObjectId;
    std::string ObjectName;
    std::string Component;
    std::vector<std::string> Fields;
  };
  struct Pending {
    Where At;
    std::string Id;
    std::string TypeName;
    ReferenceApply Apply;
  };

  std::string _file;
  const TypeRegistry* _registry;
  AssetCache* _assets;
  std::string _objectId;
  std::string _objectName;
  std::string _component;
  std::vector<std::string> _fields;
  std::unordered_map<std::string, SceneObject*> _objects;
  std::vector<Pending> _pending;
};

// Keeps the field path balanced when a reader throws or returns early.
class FieldScope {
 public:
  FieldScope(LoadContext& context, std::string_view name) : _context(context) { _context.PushField(name); }
  FieldScope(LoadContext& context, std::size_t index) : _context(context) { _context.PushIndex(index); }
  ~FieldScope() { _context.PopField(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  LoadContext& _context;
};

class CloneContext {
 public:
  explicit CloneContext(const TypeRegistry& registry) : _registry(&registry) {}
  [[nodiscard]] const TypeRegistry& Registry() const { return *_registry; }

  void Map(const SceneObject& original, SceneObject& clone) { _objects[&original] = &clone; }
  void Map(const Component& original, Component& clone) { _components[&original] = &clone; }
  // The clone of `original` when it is inside the cloned tree, otherwise `original` itself.
  [[nodiscard]] SceneObject* Remap(SceneObject* original) const;
  [[nodiscard]] Component* Remap(Component* original) const;
  void Reserve(std::size_t objects, std::size_t components) {
    _objects.reserve(objects);
    _components.reserve(components);
  }

 private:
  const TypeRegistry* _registry;
  std::unordered_map<const SceneObject*, SceneObject*> _objects;
  std::unordered_map<const Component*, Component*> _components;
};

class SaveContext {
 public:
  explicit SaveContext(const TypeRegistry& registry) : _registry(&registry) {}
  [[nodiscard]] const TypeRegistry& Registry() const { return *_registry; }

  void AddObject(const SceneObject& object, std::string id) { _ids[&object] = std::move(id); }
  [[nodiscard]] const std::string* IdOf(const SceneObject& object) const;
  // Finds the template file whose root is `object` (set by the writer; may be empty).
  std::function<std::string(const SceneObject& object)> TemplatePathOf;

  // "#id", "#id:TypeName" or a template path for a reference; null for an empty or dead one.
  // Throws AuthoringError for an object that is neither written nor a template root.
  [[nodiscard]] nlohmann::json Reference(const SceneObject* object, const Component* component) const;
  // The asset's path, or null for none (assets made in code have no path and are written as null).
  [[nodiscard]] static nlohmann::json AssetReference(const Asset* asset);

 private:
  const TypeRegistry* _registry;
  std::unordered_map<const SceneObject*, std::string> _ids;
};

// Fields of a registered type (its own and inherited ones, base first), applied to an instance
// given as a pointer to that type. Unknown keys in `object` other than `skipKeys` are errors.
void ReadFields(const TypeInfo& type, void* instance, const nlohmann::json& object, LoadContext& context,
                std::initializer_list<std::string_view> skipKeys = {});
void CopyFields(const TypeInfo& type, const void* from, void* to, CloneContext& context);
void WriteFields(const TypeInfo& type, const void* instance, nlohmann::json& object, SaveContext& context);

}  // namespace Engine
