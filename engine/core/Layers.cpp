/*
 * Looks up and sets layer names in a fixed table where an empty string marks an unnamed slot.
 * Lookups read the current runtime's table, or a shared built-in one when there is none. SetName
 * is the one writer here, and it first asks IndexOf whether the name is taken.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <array>

namespace Engine::Layers {

namespace {
LayerNames::Table BuiltIn() {
  LayerNames::Table t;
  t[0] = "Default";
  t[2] = "Ignore Raycast";
  t[5] = "UI";
  return t;
}
// The current runtime's names; the built-in ones while no runtime exists or it named none.
const LayerNames::Table& Names() {
  static const LayerNames::Table BUILT_IN = BuiltIn();
  const LayerNames* named = Runtime::HasCurrent() ? Runtime::Current().FindService<LayerNames>() : nullptr;
  return named != nullptr ? named->Names : BUILT_IN;
}
}  // namespace

LayerNames::LayerNames() : Names(BuiltIn()) {}

const std::string& NameOf(int layer) {
  static const std::string NONE;
  if (layer < 0 || layer >= COUNT) return NONE;
  return Names()[static_cast<std::size_t>(layer)];
}

std::optional<int> IndexOf(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match the first
  // unnamed layer.
  if (name.empty()) return std::nullopt;
  const auto& table = Names();
  for (int i = 0; i < COUNT; ++i)
    if (table[static_cast<std::size_t>(i)] == name) return i;
  return std::nullopt;
}

bool SetName(int layer, std::string name) {
  if (layer < 0 || layer >= COUNT) {
    Log::Error("Layers.SetName: layer {} is outside [0, {}]", layer, COUNT - 1);
    return false;
  }
  if (name.empty()) {
    Log::Error("Layers.SetName: layer {} needs a name", layer);
    return false;
  }
  auto existing = IndexOf(name);
  // Repeating a layer's own name is accepted. With the built-in names, SetName(5, "UI") passes,
  // while SetName(3, "UI") finds layer 5 and is refused.
  if (existing && *existing != layer) {
    Log::Error("Layers.SetName: '{}' already names layer {}", name, *existing);
    return false;
  }
  Runtime::Current().Service<LayerNames>().Names[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

}  // namespace Engine::Layers
