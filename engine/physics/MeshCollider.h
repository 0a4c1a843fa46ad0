#pragma once
// A triangle-mesh collider over a shared Mesh (engine/core/Mesh.h), in the object's local space.
// Triangles are two-sided. Hits report the mesh's texture coordinate at the point (from its UVs,
// interpolated over the triangle) and the triangle index.
//
// The collider builds a bounding-volume hierarchy from the mesh when it is activated or given a
// new mesh, and keeps its own copy of the triangles: after editing the Mesh in place, call
// RefreshMesh to see the edit. A collider without a mesh never hits. A malformed or empty mesh is
// rejected with an error (SetMesh keeps the previous one; an authored one leaves the collider
// empty). Ray casts transform the ray into local space, so any scale, even non-uniform, is exact.

#include "engine/physics/Collider.h"
#include "engine/physics/MeshBvh.h"

#include <memory>

namespace Engine {

class Mesh;

class MeshCollider : public Collider {
 public:
  [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  // Returns false (logged) when the mesh is malformed or has no triangles; null clears the mesh.
  bool SetMesh(std::shared_ptr<Mesh> mesh);
  // Rebuilds from the current mesh after it was edited in place.
  bool RefreshMesh();
  // Triangles the collider currently tests (0 without a usable mesh).
  [[nodiscard]] std::size_t TriangleCount() const { return _bvh.TriangleCount(); }

  // Authored fields (PhysicsTypes.cpp): _mesh (a mesh asset path), and the base's _isTrigger.
  static void Describe(TypeBuilder<MeshCollider>& t);

 protected:
  void PrepareShape() override;
  void RebuildWorldShape(const Mat4& localToWorld) const override;
  bool CastRay(const Vec3& o, const Vec3& d, float tMax, Physics::RaycastHit& hit) const override;
  bool CastSphere(const Vec3& o, const Vec3& d, float r, float tMax, Physics::RaycastHit& hit) const override;
  bool CastBox(const Physics::Geometry::Obb& box, const Vec3& d, float tMax, Physics::RaycastHit& hit) const override;

 private:
  template <class Sweep>
  bool SweepTriangles(const Vec3& o, const Vec3& d, const Vec3& extent, float tMax, Sweep sweep, float& t,
                      std::size_t& slot, bool& overlap) const;
  void WorldTriangle(std::size_t slot, Vec3& a, Vec3& b, Vec3& c) const;
  void FillMeshHit(std::size_t slot, const Vec3& weights, Physics::RaycastHit& hit) const;

  std::shared_ptr<Mesh> _mesh;
  const Mesh* _builtFrom = nullptr;
  Physics::MeshBvh _bvh;
  mutable Mat4 _localToWorld{1.0f};
  mutable Mat4 _worldToLocal{1.0f};
  mutable glm::mat3 _normalMatrix{1.0f};
};

}  // namespace Engine
