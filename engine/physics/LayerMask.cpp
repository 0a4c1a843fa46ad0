/*
 * Translates between layer names and mask bits by asking the Layers table, so no names are kept
 * here.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace Engine {

static_assert(LayerMask::LAYER_COUNT == Layers::COUNT);

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  std::uint32_t bits = 0;
  for (std::string_view name : layerNames) {
    std::optional<int> layer = Layers::IndexOf(name);
    if (!layer) {
      Log::Error("LayerMask.GetMask: no layer is named '{}'", name);
      continue;
    }
    // OR makes a repeated name harmless: names at layers 0, 3 and 3 give binary 1001.
    bits |= 1u << *layer;
  }
  return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
  return Layers::IndexOf(name).value_or(-1);
}

std::string LayerMask::LayerToName(int layer) {
  return Layers::NameOf(layer);
}

}  // namespace Engine
