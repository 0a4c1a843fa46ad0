#pragma once
// Layer names: objects carry a layer index in [0, 31]; authored files may name it instead.
// 0 "Default", 2 "Ignore Raycast" and 5 "UI" are built in; the game names the others at start-up
// with SetName. The names belong to the current runtime (LayerNames, one of its services), so a
// new runtime starts with the built-in names only; while no runtime exists the built-in names
// are read.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Layers {

inline constexpr int COUNT = 32;

// One runtime's layer names, by index.
struct LayerNames {
  using Table = std::array<std::string, COUNT>;
  LayerNames();
  Table Names;
};

// The name of a layer, or empty when the layer is unnamed or out of range.
[[nodiscard]] const std::string& NameOf(int layer);
// The layer with that name, or nullopt.
[[nodiscard]] std::optional<int> IndexOf(std::string_view name);
// Names a layer. Refused (logged) for an index out of range, an empty name, or a name that
// another layer already has; the table is unchanged then.
bool SetName(int layer, std::string name);

}  // namespace Engine::Layers
