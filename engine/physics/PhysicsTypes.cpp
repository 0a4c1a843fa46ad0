/*
 * Describes the collider types to the type registry by binding authored field names to members,
 * and converts layer masks to and from JSON. Derived colliders chain to the base description, so
 * they also carry its trigger flag. Read and Write mirror each other: a mask travels as layer
 * names or as its raw number.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace Engine {

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("_isTrigger", &Collider::_isTrigger);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>().Field("_center", &BoxCollider::_center).Field("_size", &BoxCollider::_size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>().Field("_center", &SphereCollider::_center).Field("_radius", &SphereCollider::_radius);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  t.Base<Collider>().Field("_mesh", &MeshCollider::_mesh);
}

void RegisterPhysicsTypes(TypeRegistry& registry) {
  // Finding the base type stands for all four, so a repeated call does nothing.
  if (registry.Find<Collider>() != nullptr) return;
  registry.Register<Collider>("Collider");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<MeshCollider>("MeshCollider");
}

void FieldTraits<LayerMask>::Read(LayerMask& out, const nlohmann::json& v, LoadContext& c) {
  if (v.is_array()) {
    std::uint32_t bits = 0;
    for (const auto& name : v) {
      if (!name.is_string()) c.FailKind("a layer name", name);
      std::optional<int> layer = Layers::IndexOf(name.get<std::string>());
      if (!layer) c.Fail(fmt::format("no layer is named '{}'", name.get<std::string>()));
      // Names at layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
      bits |= 1u << *layer;
    }
    out = LayerMask(bits);
    return;
  }
  std::uint32_t bits = 0;
  FieldTraits<std::uint32_t>::Read(bits, v, c);
  out = LayerMask(bits);
}

nlohmann::json FieldTraits<LayerMask>::Write(const LayerMask& v, SaveContext&) {
  nlohmann::json names = nlohmann::json::array();
  for (int layer = 0; layer < LayerMask::LAYER_COUNT; ++layer) {
    if (!v.Contains(layer)) continue;
    const std::string& name = Layers::NameOf(layer);
    // One unnamed layer turns the whole mask into a number, since Read accepts nothing but names
    // inside an array.
    if (name.empty()) return v.Value;
    names.push_back(name);
  }
  return names;
}

}  // namespace Engine
