/*
 * Sorts a copy of a mesh's triangles into a binary tree of boxes and finds the nearest ray hit by
 * walking it. Build validates the mesh and copies its corners and UVs, then BuildNode partitions
 * _triangles in place while appending nodes, so a leaf is just a range of that array. A slot is
 * therefore a position in the reordered array, not a face number, and holds only until the next
 * Build.
 */
#include "engine/physics/MeshBvh.h"

#include "engine/core/Mesh.h"

#include <algorithm>

namespace Engine::Physics {

namespace {
Geometry::Aabb TriangleBounds(const MeshBvh::Triangle& t) {
  return {glm::min(t.A, glm::min(t.B, t.C)), glm::max(t.A, glm::max(t.B, t.C))};
}
Vec3 Centroid(const MeshBvh::Triangle& t) {
  return (t.A + t.B + t.C) / 3.0f;
}
}  // namespace

void MeshBvh::Clear() {
  _nodes.clear();
  _triangles.clear();
}

bool MeshBvh::Build(const Mesh& mesh, std::string& error) {
  Clear();
  if (!mesh.Validate(error)) return false;
  if (mesh.Triangles.empty()) {
    error = "the mesh has no triangles";
    return false;
  }
  const bool hasUvs = !mesh.Uvs.empty();
  _triangles.reserve(mesh.Triangles.size() / 3);
  for (std::size_t f = 0; f + 2 < mesh.Triangles.size(); f += 3) {
    std::uint32_t ia = mesh.Triangles[f], ib = mesh.Triangles[f + 1], ic = mesh.Triangles[f + 2];
    Triangle t{mesh.Vertices[ia], mesh.Vertices[ib], mesh.Vertices[ic]};
    if (hasUvs) {
      t.UvA = mesh.Uvs[ia];
      t.UvB = mesh.Uvs[ib];
      t.UvC = mesh.Uvs[ic];
    }
    // Splitting reorders the array, so the face number is recorded now: f = 6 is face 2.
    t.Index = static_cast<int>(f / 3);
    _triangles.push_back(t);
  }
  _nodes.reserve(2 * _triangles.size() / LEAF_SIZE + 1);
  BuildNode(0, static_cast<std::uint32_t>(_triangles.size()), 0);
  return true;
}

std::uint32_t MeshBvh::BuildNode(std::uint32_t start, std::uint32_t end, int depth) {
  auto index = static_cast<std::uint32_t>(_nodes.size());
  _nodes.emplace_back();
  Geometry::Aabb box = TriangleBounds(_triangles[start]);
  Geometry::Aabb centres{Centroid(_triangles[start]), Centroid(_triangles[start])};
  for (std::uint32_t i = start + 1; i < end; ++i) {
    Geometry::Aabb tb = TriangleBounds(_triangles[i]);
    box.Min = glm::min(box.Min, tb.Min);
    box.Max = glm::max(box.Max, tb.Max);
    Vec3 c = Centroid(_triangles[i]);
    centres.Min = glm::min(centres.Min, c);
    centres.Max = glm::max(centres.Max, c);
  }
  _nodes[index].Box = box;
  Vec3 spread = centres.Max - centres.Min;
  int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  // Median splits keep the depth near log2(n); the depth cap only matters for the traversal stack.
  if (end - start <= LEAF_SIZE || spread[axis] <= 0 || depth >= MAX_DEPTH - 1) {
    // A leaf can exceed LEAF_SIZE: when all centroids coincide, no split would separate them.
    _nodes[index].Start = start;
    _nodes[index].Count = end - start;
    return index;
  }
  // Ten triangles split into 5 and 5, then each 5 into 2 and 3. Neither half is ever empty, which
  // the read of _triangles[start] above relies on.
  std::uint32_t mid = start + (end - start) / 2;
  std::nth_element(_triangles.begin() + start, _triangles.begin() + mid, _triangles.begin() + end,
                   [axis](const Triangle& a, const Triangle& b) { return Centroid(a)[axis] < Centroid(b)[axis]; });
  BuildNode(start, mid, depth + 1);
  std::uint32_t right = BuildNode(mid, end, depth + 1);
  // Stored through the index because the recursive calls append to _nodes and may move it, so a
  // Node reference taken earlier could dangle.
  _nodes[index].Right = right;
  return index;
}

bool MeshBvh::Raycast(const Vec3& o, const Vec3& d, float tMax, float& t, std::size_t& slot, float& u, float& v) const {
  if (_nodes.empty()) return false;
  Vec3 inv = Geometry::SafeInverse(d);
  float best = tMax;
  bool found = false;
  std::uint32_t stack[MAX_DEPTH + 1];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    std::uint32_t ni = stack[--top];
    const Node& node = _nodes[ni];
    float t0, t1;
    // Passing best rather than tMax skips boxes that begin beyond the nearest hit so far.
    if (!Geometry::RayAabb(o, inv, node.Box, best, t0, t1)) continue;
    if (node.Count > 0) {
      for (std::uint32_t i = node.Start; i < node.Start + node.Count; ++i) {
        const Triangle& tri = _triangles[i];
        float tt, uu, vv;
        // The first hit may lie exactly at tMax; later ones must be strictly nearer, so a tie
        // keeps the triangle tested first.
        if (Geometry::RayTriangle(o, d, tri.A, tri.B, tri.C, tt, uu, vv) && (found ? tt < best : tt <= best)) {
          best = tt;
          slot = i;
          u = uu;
          v = vv;
          found = true;
        }
      }
      continue;
    }
    stack[top++] = node.Right;
    stack[top++] = ni + 1;
  }
  if (found) t = best;
  return found;
}

}  // namespace Engine::Physics
