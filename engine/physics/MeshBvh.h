#pragma once
// A bounding-volume hierarchy over one mesh's triangles, in the mesh's local space. It keeps its
// own copy of the triangle corners and UVs, so later edits of the Mesh cannot leave it pointing at
// vertices that are gone (rebuild it to see them).

#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Mesh;

namespace Physics {

class MeshBvh {
 public:
  struct Triangle {
    Vec3 A, B, C;
    Vec2 UvA{0}, UvB{0}, UvC{0};
    int Index = 0;  // face number in the mesh
  };

  // False (with the reason in `error`, the hierarchy left empty) for a malformed mesh or one
  // without triangles.
  bool Build(const Mesh& mesh, std::string& error);
  void Clear();
  [[nodiscard]] bool Empty() const { return _triangles.empty(); }
  [[nodiscard]] const Geometry::Aabb& Bounds() const { return _nodes.front().Box; }
  [[nodiscard]] const Triangle& TriangleAt(std::size_t i) const { return _triangles[i]; }
  [[nodiscard]] std::size_t TriangleCount() const { return _triangles.size(); }

  // Nearest triangle hit by o + t d (d of any length) with t <= tMax; `slot` is the position in
  // TriangleAt, (u, v) the weights of its B and C corners.
  bool Raycast(const Vec3& o, const Vec3& d, float tMax, float& t, std::size_t& slot, float& u, float& v) const;

  // Calls visit(slot) for every triangle whose bounds overlap `box`; visit returns false to stop.
  template <class Visit>
  void Query(const Geometry::Aabb& box, Visit&& visit) const;

 private:
  struct Node {
    Geometry::Aabb Box;
    std::uint32_t Start = 0;  // leaves: first triangle
    std::uint32_t Count = 0;  // leaves: triangle count; 0 for inner nodes
    std::uint32_t Right = 0;  // inner nodes: right child (the left one follows the node)
  };
  static constexpr int MAX_DEPTH = 64;
  static constexpr std::uint32_t LEAF_SIZE = 4;

  std::uint32_t BuildNode(std::uint32_t start, std::uint32_t end, int depth);
  static bool Overlaps(const Geometry::Aabb& a, const Geometry::Aabb& b) {
    return a.Min.x <= b.Max.x && a.Max.x >= b.Min.x && a.Min.y <= b.Max.y && a.Max.y >= b.Min.y && a.Min.z <= b.Max.z &&
           a.Max.z >= b.Min.z;
  }

  std::vector<Node> _nodes;
  std::vector<Triangle> _triangles;
};

template <class Visit>
void MeshBvh::Query(const Geometry::Aabb& box, Visit&& visit) const {
  if (_nodes.empty()) return;
  std::uint32_t stack[MAX_DEPTH + 1];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = _nodes[stack[--top]];
    if (!Overlaps(node.Box, box)) continue;
    if (node.Count > 0) {
      for (std::uint32_t i = node.Start; i < node.Start + node.Count; ++i) {
        const Triangle& tri = _triangles[i];
        Geometry::Aabb tb{glm::min(tri.A, glm::min(tri.B, tri.C)), glm::max(tri.A, glm::max(tri.B, tri.C))};
        if (Overlaps(tb, box) && !visit(static_cast<std::size_t>(i))) return;
      }
      continue;
    }
    std::uint32_t self = static_cast<std::uint32_t>(&node - _nodes.data());
    stack[top++] = node.Right;
    stack[top++] = self + 1;
  }
}

}  // namespace Physics
}  // namespace Engine
