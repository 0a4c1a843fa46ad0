#pragma once
// Triangle meshes: geometry shared by renderers and colliders. A Mesh is an Asset, so a mesh file
// ("meshes/torso.mesh.json": {"vertices": [[x,y,z]...], "uvs": [[u,v]...], "triangles": [i...]})
// is one object in memory; meshes built in code (quad, disc, strip) are plain instances.
// Vertices are in the owning object's local space. Indices are triangles, three per face.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Mesh : public Asset {
 public:
  std::vector<Vec3> Vertices;
  std::vector<Vec2> Uvs;  // empty, or one per vertex
  std::vector<std::uint32_t> Triangles;

  // Validates indices and UV count; false (with the reason in `error`) when malformed.
  [[nodiscard]] bool Validate(std::string& error) const;
  // Axis-aligned bounds in local space (zero box for an empty mesh).
  void Bounds(Vec3& min, Vec3& max) const;

  // Built-in shapes, lying in the local x-z plane (facing +y, as the patient lies), centred.
  static Mesh Quad(float width = 1, float depth = 1);
  static Mesh Disc(float radius = 0.5f, int segments = 32);
  // A strip along +z of `length`, `width` wide, with `segments` quads; v runs 0..1 along it.
  static Mesh Strip(float length = 1, float width = 0.1f, int segments = 16);

  void OnLoaded() override;
};

}  // namespace Engine
