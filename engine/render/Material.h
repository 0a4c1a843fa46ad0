#pragma once
// Materials: how a renderer's surface is drawn. Every renderer owns its own Material instance
// (changing it never affects another renderer); a Material asset authored in JSON is copied into
// the renderer when assigned.
//
// Kinds:
//   Unlit   colour × main texture (texture coordinates scaled, then offset; they repeat).
//   Reveal  as Unlit, but only the part of the mesh whose v coordinate is at most the float
//           property "_Progress" (0 shows nothing, 1 or more shows all) is drawn: a cut opening
//           along a strip.
//   Mask    as Unlit, then the "_MaskTex" texture (the same coordinates, no offset) alpha-blended
//           over it, tinted by the vector property "_MaskColor" (white when unset).
// Named properties: floats, ints, vectors and textures by name. Reads of a missing property give
// 0 (or a null texture); names are case-sensitive.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Texture;

enum class MaterialKind : std::uint8_t { Unlit, Reveal, Mask };

// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<MaterialKind> {
  static constexpr std::pair<std::string_view, MaterialKind> Values[] = {
      {"Unlit", MaterialKind::Unlit}, {"Reveal", MaterialKind::Reveal}, {"Mask", MaterialKind::Mask}};
};

// A named float property as authored in a material file: {"Name": "_Progress", "Value": 0.5}.
struct MaterialFloat {
  std::string Name;
  float Value = 0;
  static void Describe(auto& t) { t.Field("Name", &MaterialFloat::Name).Field("Value", &MaterialFloat::Value); }
};

class Material : public Asset {
 public:
  static constexpr const char* PROGRESS = "_Progress";
  static constexpr const char* MASK_TEXTURE = "_MaskTex";
  static constexpr const char* MASK_COLOR = "_MaskColor";

  MaterialKind Kind = MaterialKind::Unlit;
  Engine::Color Color = Color::White();
  std::shared_ptr<Texture> MainTexture;
  Vec2 MainTextureOffset{0, 0};
  Vec2 MainTextureScale{1, 1};

  // Non-finite values are rejected (logged) and the property keeps its previous value.
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value);
  [[nodiscard]] int GetInt(std::string_view name) const;
  void SetVector(std::string_view name, Vec4 value);
  [[nodiscard]] Vec4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  [[nodiscard]] bool HasProperty(std::string_view name) const;

  void SetTextureOffset(Vec2 offset);
  void SetTextureScale(Vec2 scale);

  // Authored fields: Kind, Color, MainTexture (a picture path), MainTextureOffset,
  // MainTextureScale, and "_floats", the named float properties set when the file is loaded.
  static void Describe(auto& t) {
    t.Field("Kind", &Material::Kind)
        .Field("Color", &Material::Color)
        .Field("MainTexture", &Material::MainTexture)
        .Field("MainTextureOffset", &Material::MainTextureOffset)
        .Field("MainTextureScale", &Material::MainTextureScale)
        .Field("_floats", &Material::_floats);
  }
  void OnLoaded() override;

 private:
  enum class PropertyKind : std::uint8_t { Float, Int, Vector, Texture };
  struct Property {
    std::string Name;
    PropertyKind Kind;
    Vec4 Value{0};
    std::shared_ptr<Texture> TextureValue;
  };
  [[nodiscard]] const Property* Find(std::string_view name, PropertyKind kind) const;
  Property& Upsert(std::string_view name, PropertyKind kind);

  // A handful of properties per material: a flat list beats a map here.
  std::vector<Property> _properties;
  std::vector<MaterialFloat> _floats;
};

}  // namespace Engine
