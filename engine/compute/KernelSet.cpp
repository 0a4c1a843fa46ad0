/*
 * Resolves what a running kernel asks for, and holds the table of registered kernel sets. Buffer
 * and texture names are searched linearly and then go through the slot overloads; values by slot
 * come from the DeclaredValues pointers prepared for the dispatch, values by name from a search of
 * Values. A miss gives an empty access or zero, with no error logged. Register checks a set in
 * full and then stores it as shared const data, so a set returned by Find lives as long as its
 * holder keeps the pointer.
 */
#include "engine/compute/KernelSet.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine::Compute {

// The -1 for an unknown name goes straight into the slot overloads, whose range check turns it
// into an empty access.
int SlotOf(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

BufferAccess KernelGroup::Buffer(std::string_view name) const {
  return Buffer(SlotOf(Kernel->Buffers, name));
}

TextureAccess KernelGroup::Texture(std::string_view name) const {
  return Texture(SlotOf(Kernel->Textures, name));
}

BufferAccess KernelGroup::Buffer(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= Buffers->size()) return BufferAccess{};
  return BufferAccess{(*Buffers)[static_cast<std::size_t>(slot)], Adds};
}

const ShaderValue* KernelGroup::DeclaredValue(int slot) const {
  // Callers see the same null for a missing table, a slot out of range and a declared value that
  // was not set.
  if (DeclaredValues == nullptr || slot < 0 || static_cast<std::size_t>(slot) >= DeclaredValues->size()) return nullptr;
  return (*DeclaredValues)[static_cast<std::size_t>(slot)];
}

int KernelGroup::Int(int slot) const {
  const ShaderValue* v = DeclaredValue(slot);
  // The type is tested first because std::get throws on a mismatch. Nothing is converted: a stored
  // int reads as 0 through Float.
  return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : 0;
}

float KernelGroup::Float(int slot) const {
  const ShaderValue* v = DeclaredValue(slot);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

Vec4 KernelGroup::Vector(int slot) const {
  const ShaderValue* v = DeclaredValue(slot);
  return v && std::holds_alternative<Vec4>(*v) ? std::get<Vec4>(*v) : Vec4(0);
}

TextureAccess KernelGroup::Texture(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= Textures->size()) return TextureAccess{};
  // The pixels of the group's own threads (z = 0 layer): what a kernel normally writes.
  PixelRect area{static_cast<int>(GroupId.X * GroupSize.X), static_cast<int>(GroupId.Y * GroupSize.Y),
                 static_cast<int>(GroupSize.X * GroupRun), static_cast<int>(GroupSize.Y)};
  // With GroupId.X 2, GroupSize.X 8 and GroupRun 4, the area starts at x 16 and is 32 wide.
  // WroteInGroup and Written are indexed by the same slot, so both need an entry for each bound
  // texture.
  return TextureAccess{(*Textures)[slot], area, &(*WroteInGroup)[slot], &(*Written)[slot]};
}

const ShaderValue* KernelGroup::FindValue(std::string_view name) const {
  for (const auto& v : *Values)
    if (v.Name == name) return &v.Value;
  // A found pointer refers into Values itself, so it holds only while that vector is unchanged.
  return nullptr;
}

int KernelGroup::Int(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : 0;
}

float KernelGroup::Float(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

Vec4 KernelGroup::Vector(std::string_view name) const {
  const ShaderValue* v = FindValue(name);
  return v && std::holds_alternative<Vec4>(*v) ? std::get<Vec4>(*v) : Vec4(0);
}

// Nothing is checked here; names, bodies and group sizes are checked when the set is registered.
KernelSet& KernelSet::Add(KernelDefinition kernel) {
  _kernels.push_back(std::move(kernel));
  return *this;
}

int KernelSet::IndexOf(std::string_view kernel) const {
  for (std::size_t i = 0; i < _kernels.size(); ++i)
    if (_kernels[i].Name == kernel) return static_cast<int>(i);
  return -1;
}

KernelRegistry& KernelRegistry::Global() {
  static KernelRegistry registry;
  return registry;
}

bool KernelRegistry::Register(KernelSet set) {
  // The frame check applies to the global registry only; other instances skip it.
  const bool inFrame = this == &Global() && Runtime::HasCurrent() && Runtime::Current().InFrame();
  if (!ENGINE_ASSERT(!inFrame,
                     "KernelRegistry: set '{}' registered while a frame runs; sets are registered at start-up",
                     set.Name()))
    return false;
  if (set.Name().empty()) {
    Log::Error("KernelRegistry: a kernel set needs a name");
    return false;
  }
  if (Find(set.Name())) {
    Log::Error("KernelRegistry: kernel set '{}' is already registered", set.Name());
    return false;
  }
  // All kernels are checked before the set is stored, so one bad kernel leaves the registry
  // unchanged.
  for (std::size_t i = 0; i < set.Kernels().size(); ++i) {
    const KernelDefinition& k = set.Kernels()[i];
    const UInt3& g = k.ThreadGroupSize;
    // IndexOf returns the first match, which exposes duplicates: if kernels 0 and 2 share a name,
    // the lookup for 2 gives 0 and the set is refused.
    if (k.Name.empty() || !k.Run || g.X == 0 || g.Y == 0 || g.Z == 0 || set.IndexOf(k.Name) != static_cast<int>(i)) {
      Log::Error(
          "KernelRegistry: kernel {} '{}' of set '{}' needs a unique name, a body and a group size of at least 1", i,
          k.Name, set.Name());
      return false;
    }
  }
  _sets.push_back(std::make_shared<const KernelSet>(std::move(set)));
  return true;
}

std::shared_ptr<const KernelSet> KernelRegistry::Find(std::string_view name) const {
  for (const auto& s : _sets)
    if (s->Name() == name) return s;
  return nullptr;
}

}  // namespace Engine::Compute
