/*
 * Checks triangle meshes, measures them and builds simple flat shapes. A loaded mesh goes through
 * Validate and is emptied if it fails, so later users never index outside its vertices on account
 * of a bad file. The built-in shapes order their indices so that the cross product of a triangle's
 * first two edges points to +y.
 */
#include "engine/core/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool Mesh::Validate(std::string& error) const {
  if (Triangles.size() % 3 != 0) {
    error = "triangle index count is not a multiple of 3";
    return false;
  }
  // Indices start at 0, so with 4 vertices the highest valid index is 3 and an index of 4 is
  // rejected.
  for (std::uint32_t i : Triangles) {
    if (i >= Vertices.size()) {
      error =
          "triangle index " + std::to_string(i) + " is outside the " + std::to_string(Vertices.size()) + " vertices";
      return false;
    }
  }
  if (!Uvs.empty() && Uvs.size() != Vertices.size()) {
    error = "uv count differs from vertex count";
    return false;
  }
  for (const Vec3& v : Vertices) {
    if (!Math::IsFinite(v)) {
      error = "a vertex is not finite";
      return false;
    }
  }
  return true;
}

void Mesh::Bounds(Vec3& min, Vec3& max) const {
  if (Vertices.empty()) {
    min = max = Vec3(0);
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  min = max = Vertices[0];
  for (const Vec3& v : Vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
}

Mesh Mesh::Quad(float width, float depth) {
  Mesh m;
  float hw = width * 0.5f, hd = depth * 0.5f;
  m.Vertices = {{-hw, 0, -hd}, {hw, 0, -hd}, {hw, 0, hd}, {-hw, 0, hd}};
  m.Uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.Triangles = {0, 2, 1, 0, 3, 2};
  return m;
}

Mesh Mesh::Disc(float radius, int segments) {
  Mesh m;
  segments = std::max(segments, 3);
  m.Vertices.push_back({0, 0, 0});
  m.Uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(segments);
    m.Vertices.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    m.Uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    auto a = static_cast<std::uint32_t>(1 + i);
    // The modulo closes the ring: with 3 segments the last triangle joins rim vertices 3 and 1.
    // Vertex 0 is the centre, hence the offset of 1.
    auto b = static_cast<std::uint32_t>(1 + (i + 1) % segments);
    m.Triangles.insert(m.Triangles.end(), {0u, b, a});
  }
  return m;
}

Mesh Mesh::Strip(float length, float width, int segments) {
  Mesh m;
  segments = std::max(segments, 1);
  float hw = width * 0.5f;
  // One more row than there are quads, because neighbouring quads share a row of two vertices.
  for (int i = 0; i <= segments; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(segments);
    m.Vertices.push_back({-hw, 0, v * length});
    m.Vertices.push_back({hw, 0, v * length});
    m.Uvs.push_back({0, v});
    m.Uvs.push_back({1, v});
  }
  for (int i = 0; i < segments; ++i) {
    auto b = static_cast<std::uint32_t>(2 * i);
    // Row i starts at vertex 2i. A single segment gives 0, 2, 1 and 1, 2, 3 over its four
    // vertices.
    m.Triangles.insert(m.Triangles.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
  }
  return m;
}

void Mesh::OnLoaded() {
  std::string error;
  if (!Validate(error)) {
    Log::Error("Mesh '{}': {}; the mesh is emptied", AssetPath(), error);
    // All three arrays are cleared together, which leaves an empty mesh that passes Validate.
    Vertices.clear();
    Uvs.clear();
    Triangles.clear();
  }
}

}  // namespace Engine
