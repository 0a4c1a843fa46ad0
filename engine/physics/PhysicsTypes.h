#pragma once
// Registers the physics module's authored types (the colliders) with the type registry, and
// teaches it the LayerMask field kind, so game components can author masks:
//   "_layerMask": ["Default", "Holes"]      a list of layer names (engine/core/Layers.h)
//   "_layerMask": 4294967291                or the raw bits
// Include this header in any file whose Describe lists a LayerMask field.

#include "engine/authoring/TypeRegistry.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& registry);

template <>
struct FieldTraits<LayerMask> {
  static void Read(LayerMask& out, const nlohmann::json& v, LoadContext& c);
  static void Copy(const LayerMask& from, LayerMask& to, CloneContext&) { to = from; }
  // Names when every set layer has one (readable diffs), otherwise the number.
  static nlohmann::json Write(const LayerMask& v, SaveContext& c);
};

}  // namespace Engine
