/*
 * Keeps one entry per registered C++ type and answers lookups by name, by C++ type and along the
 * chain of base types. Prepare hands out an emptied entry for the caller to fill in; the lookups,
 * casts and injection then read what was filled. Both maps hold plain pointers to entries owned by
 * _types, so an entry is rewritten in place, not replaced. Bases have to be registered before the
 * types that name them, because the chain walks follow BaseType.
 */
#include "engine/authoring/TypeRegistry.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cctype>

namespace Engine {

// The nearest type wins: a derived type's field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->BaseType) {
    for (const auto& f : t->Fields)
      if (f.Name == name) return &f;
  }
  return nullptr;
}

bool TypeInfo::LoadsFile(std::string_view path) const {
  if (!LoadFile) return false;
  const std::size_t dot = path.find_last_of('.');
  // A dot inside a directory name is no extension: "art.v2/blade" has a slash after its last dot,
  // so it is rejected.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
  const std::string_view ext = path.substr(dot + 1);
  for (const auto& candidate : FileExtensions) {
    if (candidate.size() != ext.size()) continue;
    bool same = true;
    // Only the path's side is lowered, since LoadsFiles stored the candidates in lower case: "PNG"
    // matches "png".
    for (std::size_t i = 0; i < ext.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(ext[i])) == static_cast<unsigned char>(candidate[i]);
    if (same) return true;
  }
  return false;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->BaseType)
    if (t == &other) return true;
  return false;
}

void* TypeInfo::Upcast(void* instance, const TypeInfo& ancestor) const {
  void* p = instance;
  for (const TypeInfo* t = this; t != nullptr; t = t->BaseType) {
    if (t == &ancestor) return p;
    if (!t->ToBase || p == nullptr) return nullptr;
    // A base can sit at another address inside the object, so each step needs the stored cast;
    // passing the original pointer on could reach the wrong memory.
    p = t->ToBase(p);
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _byName.find(name);
  return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& component) const {
  return Find(std::type_index(typeid(component)));
}

const TypeInfo* TypeRegistry::TypeOf(const Asset& asset) const {
  return Find(std::type_index(typeid(asset)));
}

void TypeRegistry::InjectInto(Component& instance, IResolver& resolver) const {
  const TypeInfo* type = TypeOf(instance);
  if (type == nullptr) return;
  // Base first: collect the chain, then walk it from the root.
  const TypeInfo* chain[32];
  int count = 0;
  for (const TypeInfo* t = type; t != nullptr && count < 32; t = t->BaseType) chain[count++] = t;
  for (int i = count - 1; i >= 0; --i) {
    const TypeInfo* t = chain[i];
    if (!t->Inject || !t->FromComponent) continue;
    // The cast starts again from the component, so each method gets a pointer to its own type.
    if (void* p = t->FromComponent(&instance)) t->Inject(p, resolver);
  }
}

TypeInfo& TypeRegistry::Prepare(std::string name, std::type_index type, TypeKind kind) {
  const bool inFrame = this == &Global() && Runtime::HasCurrent() && Runtime::Current().InFrame();
  if (!ENGINE_ASSERT(!inFrame, "TypeRegistry: '{}' registered while a frame runs; types are registered at start-up",
                     name)) {
    // The caller still writes through the returned reference, so the refused entry is kept alive
    // here, in neither map.
    _discarded.push_back(std::make_unique<TypeInfo>());
    return *_discarded.back();
  }
  if (name.empty()) {
    Log::Error("TypeRegistry: a type cannot be registered without a name");
    _discarded.push_back(std::make_unique<TypeInfo>());
    return *_discarded.back();
  }
  auto named = _byName.find(name);
  if (named != _byName.end() && named->second->Type != type) {
    Log::Error("TypeRegistry: the name '{}' is already taken by another type", name);
    _discarded.push_back(std::make_unique<TypeInfo>());
    return *_discarded.back();
  }
  TypeInfo* entry = nullptr;
  if (auto it = _byType.find(type); it != _byType.end()) {
    entry = it->second;
    // Without this, renaming "A" to "B" would leave "A" finding the same entry.
    _byName.erase(entry->Name);  // it may come back under a new name
  } else {
    _types.push_back(std::make_unique<TypeInfo>());
    entry = _types.back().get();
    _byType.emplace(type, entry);
  }
  // Runs before the name is moved from below.
  _byName[name] = entry;
  // Re-registration describes the type afresh in place, so pointers to the entry stay valid.
  TypeInfo fresh;
  fresh.Name = std::move(name);
  fresh.Type = type;
  fresh.Kind = kind;
  *entry = std::move(fresh);
  return *entry;
}

}  // namespace Engine
