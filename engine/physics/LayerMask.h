#pragma once
// Layer masks: one bit per scene-object layer (32 layers, named in engine/core/Layers.h). A query
// considers a collider when the bit of its object's layer is set in the query's mask.
//
// Components that author a LayerMask field include engine/physics/PhysicsTypes.h, which teaches
// the type registry the field's JSON: a list of layer names (["Default", "Holes"]) or a number.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

struct LayerMask {
  static constexpr int LAYER_COUNT = 32;
  static constexpr int IGNORE_RAYCAST_LAYER = 2;
  static constexpr std::uint32_t EVERYTHING = 0xFFFFFFFFu;
  static constexpr std::uint32_t NOTHING = 0u;
  // What queries use unless told otherwise: every layer but "Ignore Raycast".
  static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);

  std::uint32_t Value = DEFAULT_RAYCAST_LAYERS;

  constexpr LayerMask() = default;
  // Implicit, so a plain bit pattern reads as a mask (`.LayerMask = 1u << 8`).
  constexpr LayerMask(std::uint32_t value) : Value(value) {}  // NOLINT(google-explicit-constructor)

  // Layers outside [0, 31] are never contained.
  [[nodiscard]] constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < LAYER_COUNT && (Value & (1u << layer)) != 0;
  }
  [[nodiscard]] static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? LayerMask(1u << layer) : LayerMask(NOTHING);
  }
  constexpr bool operator==(const LayerMask&) const = default;

  // The mask of the named layers; an unknown name logs an error and adds nothing.
  [[nodiscard]] static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
  // Layer index of a name, or -1 when no layer has it.
  [[nodiscard]] static int NameToLayer(std::string_view name);
  // Name of a layer, or "" for an unnamed or out-of-range layer.
  [[nodiscard]] static std::string LayerToName(int layer);
};

}  // namespace Engine
