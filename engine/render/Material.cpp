/*
 * Keeps a material's named properties in one flat list, where name and kind together identify an
 * entry. Setters go through Upsert, which reuses or appends an entry; getters go through Find and
 * fall back to zero or null, so a read never creates a property. Float and int values sit in the x
 * component of the same Vec4 that vectors fill.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace Engine {

const Material::Property* Material::Find(std::string_view name, PropertyKind kind) const {
  for (const Property& p : _properties)
    if (p.Kind == kind && p.Name == name) return &p;
  return nullptr;
}

// The reference points into _properties, so it lasts only until the next append; callers write
// through it at once.
Material::Property& Material::Upsert(std::string_view name, PropertyKind kind) {
  for (Property& p : _properties)
    if (p.Kind == kind && p.Name == name) return p;
  _properties.push_back({std::string(name), kind, Vec4(0), nullptr});
  return _properties.back();
}

void Material::OnLoaded() {
  for (const MaterialFloat& f : _floats) {
    if (f.Name.empty()) {
      Log::Error("Material '{}': a float property without a name is ignored", AssetPath());
      continue;
    }
    // Going through SetFloat applies the finite check to authored values too; with duplicate names
    // the last accepted one wins.
    SetFloat(f.Name, f.Value);
  }
}

void Material::SetFloat(std::string_view name, float value) {
  if (!std::isfinite(value)) {
    Log::Error("Material::SetFloat('{}'): value is not finite", name);
    return;
  }
  Upsert(name, PropertyKind::Float).Value.x = value;
}

float Material::GetFloat(std::string_view name) const {
  const Property* p = Find(name, PropertyKind::Float);
  return p ? p->Value.x : 0.0f;
}

void Material::SetInt(std::string_view name, int value) {
  // Stored as a float, which holds whole numbers exactly up to 16,777,216 in magnitude.
  Upsert(name, PropertyKind::Int).Value.x = static_cast<float>(value);
}

int Material::GetInt(std::string_view name) const {
  const Property* p = Find(name, PropertyKind::Int);
  return p ? static_cast<int>(p->Value.x) : 0;
}

void Material::SetVector(std::string_view name, Vec4 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) || !std::isfinite(value.w)) {
    Log::Error("Material::SetVector('{}'): value is not finite", name);
    return;
  }
  Upsert(name, PropertyKind::Vector).Value = value;
}

Vec4 Material::GetVector(std::string_view name) const {
  const Property* p = Find(name, PropertyKind::Vector);
  return p ? p->Value : Vec4(0);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Upsert(name, PropertyKind::Texture).TextureValue = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const Property* p = Find(name, PropertyKind::Texture);
  return p ? p->TextureValue : nullptr;
}

// Ignores the kind: a name set only with SetInt counts here, though GetFloat on it still gives 0.
bool Material::HasProperty(std::string_view name) const {
  for (const Property& p : _properties)
    if (p.Name == name) return true;
  return false;
}

void Material::SetTextureOffset(Vec2 offset) {
  if (!Math::IsFinite(offset)) {
    Log::Error("Material::SetTextureOffset: offset is not finite");
    return;
  }
  MainTextureOffset = offset;
}

void Material::SetTextureScale(Vec2 scale) {
  if (!Math::IsFinite(scale)) {
    Log::Error("Material::SetTextureScale: scale is not finite");
    return;
  }
  MainTextureScale = scale;
}

}  // namespace Engine
