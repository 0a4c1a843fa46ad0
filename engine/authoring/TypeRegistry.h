#pragma once
// The type registry: every component, data-asset and plain-struct type that can appear in
// authored JSON registers its name, its authored fields (with the code defaults its constructor
// gives) and its injection method here.
//
// Registration is explicit: each module has a `Register<Module>Types(TypeRegistry&)` function that
// the executable and the tests call; nothing registers itself from a static initialiser.
//
// The process-wide registry (Global) is a table of the program, not state of a run: it describes
// the C++ types compiled in, it is filled by those registration functions at start-up (registering
// a type again describes it the same way), and runs only read it. A frame never changes it:
// registering into it while a frame runs is refused as a programmer error. So every runtime,
// the first or a later one, sees the same types, and none needs to rebuild them.
//
//   struct Spinner : Engine::Component {
//     static void Describe(Engine::TypeBuilder<Spinner>& t) {
//       t.Field("_speed", &Spinner::_speed).Field("_target", &Spinner::_target);
//       t.Inject(&Spinner::Construct);
//     }
//     void Construct(std::shared_ptr<IClock> clock);
//    private:
//     float _speed = 90;                 // the code default is whatever the constructor leaves
//     Engine::Ref<Engine::Transform> _target;
//   };
//   registry.Register<Spinner>("Spinner");          // calls Spinner::Describe when present
//   registry.Register<Derived>("Derived").Base<Spinner>();
//
// Field kinds and their JSON: see docs/authoring.md.

#include "engine/authoring/Resolver.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class Asset;
class LoadContext;
class CloneContext;
class SaveContext;

enum class TypeKind { Component, Asset, Struct };

class Runtime;

// What a file loader gets: the asset path as authored ("art/items/blade-1.svg"), the file on disk,
// and the runtime whose asset cache asked (null for a cache made without one, as in tools).
struct AssetFileRequest {
  const std::string& Path;
  const std::string& FullPath;
  Runtime* OwnerRuntime = nullptr;
};
// Makes the asset from a non-JSON file; null (with the reason logged) when the file is unusable.
using AssetFileLoader = std::function<std::shared_ptr<Asset>(const AssetFileRequest& request)>;
// Builds the asset from its whole JSON document (types whose files are not a list of fields);
// reports malformed data through context.Fail, which throws.
using AssetJsonReader = std::function<std::shared_ptr<Asset>(const nlohmann::json& document, LoadContext& context)>;

struct FieldInfo {
  std::string Name;
  // Reads the JSON value into the field of `instance`; throws AuthoringError on a wrong kind.
  std::function<void(void* instance, const nlohmann::json& value, LoadContext& context)> Read;
  // Copies the field from one instance to another, remapping references inside a cloned tree.
  std::function<void(const void* from, void* to, CloneContext& context)> Copy;
  // Writes the field of `instance` as JSON (references as "#id", assets as paths).
  std::function<nlohmann::json(const void* instance, SaveContext& context)> Write;
};

struct TypeInfo {
  std::string Name;
  std::type_index Type = std::type_index(typeid(void));
  TypeKind Kind = TypeKind::Struct;
  const TypeInfo* BaseType = nullptr;
  std::vector<FieldInfo> Fields;  // this type's own fields; see AllFields for inherited ones
  std::function<std::unique_ptr<Component>()> CreateComponent;  // Kind == Component
  std::function<std::shared_ptr<Asset>()> CreateAsset;          // Kind == Asset
  // Resolves and calls the injection method; empty when the type has none (bases are separate).
  std::function<void(void* instance, IResolver& resolver)> Inject;
  // Casts a pointer to this type (as void*) from a Component* / Asset* of the dynamic type.
  std::function<void*(Component*)> FromComponent;
  std::function<void*(Asset*)> FromAsset;  // Kind == Asset
  // Converts a pointer to this type (as void*) into a pointer to BaseType (as void*).
  std::function<void*(void*)> ToBase;
  // Asset types only. Paths ending in one of FileExtensions (lower case, no dot: "png") are read by
  // LoadFile instead of as JSON; ReadJson, when set, replaces the field-by-field reading of JSON.
  std::vector<std::string> FileExtensions;
  AssetFileLoader LoadFile;
  AssetJsonReader ReadJson;
  // True when `path` ends in ".<ext>" for one of FileExtensions (case-insensitive).
  [[nodiscard]] bool LoadsFile(std::string_view path) const;
  // True when the type can be made from a file (not abstract, default-constructible).
  [[nodiscard]] bool IsCreatable() const { return CreateComponent || CreateAsset; }

  [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;  // own or inherited
  [[nodiscard]] bool IsA(const TypeInfo& other) const;
  // `instance` (a pointer to this type) as a pointer to `ancestor`, which IsA must accept.
  [[nodiscard]] void* Upcast(void* instance, const TypeInfo& ancestor) const;
  [[nodiscard]] const void* Upcast(const void* instance, const TypeInfo& ancestor) const {
    return Upcast(const_cast<void*>(instance), ancestor);
  }
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  // The process-wide registry (types are a property of the program, not of a run; see the top of
  // this file).
  static TypeRegistry& Global();

  template <class T>
  TypeBuilder<T> Register(std::string name);

  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
  template <class T>
  [[nodiscard]] const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }

  // The registered type of a component's dynamic type, or null.
  [[nodiscard]] const TypeInfo* TypeOf(const Component& component) const;
  [[nodiscard]] const TypeInfo* TypeOf(const Asset& asset) const;

  // Runs every registered injection method of `instance`'s dynamic type and its bases, base first.
  void InjectInto(Component& instance, IResolver& resolver) const;

  [[nodiscard]] std::size_t TypeCount() const { return _types.size(); }

 private:
  template <class T>
  friend class TypeBuilder;
  // The entry for `type` under `name`, emptied for (re)description. Registering the same C++ type
  // again re-describes it in place (pointers to it stay valid); a name taken by another type is
  // refused with an error and the builder then writes into a discarded entry.
  TypeInfo& Prepare(std::string name, std::type_index type, TypeKind kind);
  std::vector<std::unique_ptr<TypeInfo>> _types;
  std::vector<std::unique_ptr<TypeInfo>> _discarded;
  // Lookups by C++ type run per component while cloning, so they are hashed.
  std::unordered_map<std::type_index, TypeInfo*> _byType;
  std::map<std::string, TypeInfo*, std::less<>> _byName;
};

}  // namespace Engine

// TypeBuilder<T> and the field traits live in TypeBuilder.h (template code).
#include "engine/authoring/TypeBuilder.h"
