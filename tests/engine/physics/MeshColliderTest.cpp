/*
 * Tests mesh colliders through the casts that hit them: the reported texture coordinate, triangle
 * and normal, the effect of the transform, and what happens when a mesh is bad, missing or edited
 * after it was set. SetMesh checks a mesh and gives the collider its own copy of the geometry,
 * which casts use until SetMesh or RefreshMesh replaces it. The last test compares whole casts
 * with a loop over every triangle.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/Geometry.h"

#include <cmath>
#include <limits>
#include <random>

namespace Engine {
namespace {

using Testing::PhysicsTest;

TEST_F(PhysicsTest, ARayOnAMeshReportsTheTextureCoordinateAndTriangle) {
  MeshCollider& quad = Quad("Gauze area", {0, 0, 0});
  struct Case {
    Vec3 Origin;
    Vec2 Uv;
    // The 2 x 2 quad maps local -1..1 to 0..1, so u = (x + 1) / 2 and v = (z + 1) / 2: x 0.5 gives
    // 0.75 and z -0.5 gives 0.25. Points on the outer edge still count as hits.
    int Triangle;
  } const cases[] = {
      {{0.5f, 5, -0.5f}, {0.75f, 0.25f}, 0},
      {{-0.5f, 5, 0.5f}, {0.25f, 0.75f}, 1},
      {{0, 5, 0}, {0.5f, 0.5f}, 0},  // on the shared diagonal the first triangle wins
      {{-1, 5, -1}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    auto hit = Physics::Raycast({.Origin = c.Origin, .Direction = {0, -1, 0}, .MaxDistance = 100});
    ASSERT_TRUE(hit.has_value()) << c.Origin.x << "," << c.Origin.z;
    EXPECT_EQ(hit->Collider, &quad);
    EXPECT_NEAR(hit->Distance, 5, 1e-5);
    EXPECT_VEC3_NEAR(hit->Point, Vec3(c.Origin.x, 0, c.Origin.z), 1e-5);
    EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 1, 0), 1e-5);
    EXPECT_NEAR(hit->TextureCoord.x, c.Uv.x, 1e-5);
    EXPECT_NEAR(hit->TextureCoord.y, c.Uv.y, 1e-5);
    EXPECT_EQ(hit->TriangleIndex, c.Triangle);
  }
  // Just 0.01 beyond the edge at x 1, so the quad must not be padded by even that much.
  EXPECT_FALSE(Physics::Raycast({.Origin = {1.01f, 5, 0}, .Direction = {0, -1, 0}}).has_value());
}

TEST_F(PhysicsTest, AMeshColliderFollowsNonUniformScaleAndRotation) {
  MeshCollider& quad = Quad("Body", {10, 0, 0});
  Transform& t = quad.GetTransform();
  t.SetLocalScale({2, 1, 4});  // spans x 8..12, z -4..4
  auto hit = Physics::Raycast({.Origin = {11, 3, 2}, .Direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->Distance, 3, 1e-5);
  // The hit is taken back to local space before the lookup: (11 - 10) / 2 = 0.5 and 2 / 4 = 0.5,
  // and both map to 0.75.
  EXPECT_NEAR(hit->TextureCoord.x, 0.75f, 1e-5);
  EXPECT_NEAR(hit->TextureCoord.y, 0.75f, 1e-5);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 1, 0), 1e-5);
  EXPECT_FALSE(Physics::Raycast({.Origin = {12.5f, 3, 0}, .Direction = {0, -1, 0}}).has_value());

  // Stood up across the z axis, it is hit from the front with the normal facing the ray.
  t.SetLocalScale({1, 1, 1});
  t.SetEulerAngles({90, 0, 0});
  hit = Physics::Raycast({.Origin = {10.5f, 0.5f, -5}, .Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->Distance, 5, 1e-5);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 0, -1), 1e-5);
}

TEST_F(PhysicsTest, BadMeshesAreRejectedWithAnErrorAndThePreviousMeshIsKept) {
  ExpectErrors();
  MeshCollider& collider = Quad("Body", {0, 0, 0});
  ASSERT_EQ(collider.TriangleCount(), 2u);
  const auto previous = collider.GetMesh();

  // Four ways to be invalid: no geometry, an index beyond the vertices, a vertex that is NaN, and
  // five indices, which do not make whole triangles.
  auto empty = std::make_shared<Mesh>();
  auto badIndex = std::make_shared<Mesh>(Mesh::Quad());
  badIndex->Triangles.back() = 99;
  auto nanVertex = std::make_shared<Mesh>(Mesh::Quad());
  nanVertex->Vertices[1].y = std::numeric_limits<float>::quiet_NaN();
  auto partial = std::make_shared<Mesh>(Mesh::Quad());
  partial->Triangles.pop_back();
  for (const auto& bad : {empty, badIndex, nanVertex, partial}) {
    log.Clear();
    EXPECT_FALSE(collider.SetMesh(bad));
    EXPECT_EQ(log.CountErrors(), 1u);
    // A failed SetMesh must change nothing, neither the mesh handed back nor the shape that the
    // ray below hits.
    EXPECT_EQ(collider.GetMesh(), previous);
    EXPECT_TRUE(Physics::Raycast({.Origin = {0, 5, 0}, .Direction = {0, -1, 0}}).has_value());
  }

  // No mesh at all is not an error: the collider just never hits.
  log.Clear();
  EXPECT_TRUE(collider.SetMesh(nullptr));
  EXPECT_EQ(log.CountErrors(), 0u);
  EXPECT_FALSE(Physics::Raycast({.Origin = {0, 5, 0}, .Direction = {0, -1, 0}}).has_value());
  EXPECT_FALSE(Physics::SphereCast({.Origin = {0, 5, 0}, .Direction = {0, -1, 0}}).has_value());
  EXPECT_FALSE(Physics::BoxCast({.Center = {0, 5, 0}, .Direction = {0, -1, 0}}).has_value());
}

TEST_F(PhysicsTest, EditsOfASharedMeshShowAfterRefreshMeshAndNeverBreakTheCollider) {
  auto mesh = std::make_shared<Mesh>(Mesh::Quad(2, 2));
  auto& collider = Object("Body", {0, 0, 0}).AddComponent<MeshCollider>();
  ASSERT_TRUE(collider.SetMesh(mesh));

  // Writes to the shared mesh behind the collider's back. The ray from y 5 still travels 5 to the
  // old surface at y 0, and only 4 once RefreshMesh has picked up y 1.
  for (Vec3& v : mesh->Vertices) v.y = 1;
  auto hit = Physics::Raycast({.Origin = {0, 5, 0}, .Direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->Distance, 5, 1e-5) << "the collider keeps its own copy until refreshed";
  ASSERT_TRUE(collider.RefreshMesh());
  EXPECT_NEAR(Physics::Raycast({.Origin = {0, 5, 0}, .Direction = {0, -1, 0}})->Distance, 4, 1e-5);

  // Shrinking the mesh under the collider cannot make it read vertices that are gone.
  mesh->Vertices.clear();
  mesh->Uvs.clear();
  mesh->Triangles.clear();
  EXPECT_TRUE(Physics::Raycast({.Origin = {0, 5, 0}, .Direction = {0, -1, 0}}).has_value());
}

// A bumpy grid big enough to need the hierarchy: every cast is checked against a brute-force
// pass over all triangles.
TEST_F(PhysicsTest, TheMeshHierarchyFindsTheSameNearestHitAsTestingEveryTriangle) {
  // Makes 25 x 25 = 625 vertices and 24 * 24 * 2 = 1152 triangles.
  auto mesh = std::make_shared<Mesh>();
  const int n = 24;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float fx = static_cast<float>(x) / n * 10 - 5, fz = static_cast<float>(z) / n * 10 - 5;
      mesh->Vertices.push_back({fx, 0.5f * std::sin(fx * 1.3f) * std::cos(fz * 0.7f), fz});
      mesh->Uvs.push_back({static_cast<float>(x) / n, static_cast<float>(z) / n});
    }
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Vertices are stored row by row, so i + w is the neighbour one step along z. For x 1 and z
      // 2, i is 2 * 25 + 1 = 51 and the cell gets the triangles 51, 76, 52 and 52, 76, 77.
      auto i = static_cast<std::uint32_t>(z * (n + 1) + x);
      auto w = static_cast<std::uint32_t>(n + 1);
      mesh->Triangles.insert(mesh->Triangles.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
    }
  MeshCollider& collider = Object("Terrain", {0, 0, 0}).AddComponent<MeshCollider>();
  ASSERT_TRUE(collider.SetMesh(mesh));
  // Uneven scale plus rotation makes the cast's handling of the transform part of the comparison;
  // the loop below works on corners already moved to world space.
  collider.GetTransform().SetLocalScale({1.5f, 2, 0.75f});
  collider.GetTransform().SetEulerAngles({10, 20, 0});
  const Mat4 world = collider.GetTransform().LocalToWorldMatrix();

  // The seed is fixed so that a failing index can be run again with the same rays.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spread(-6, 6);
  int hits = 0;
  for (int i = 0; i < 120; ++i) {
    // Starts above the terrain. The grid measures about 15 by 7.5 after scaling and the origins
    // spread over 12 by 12, so both hits and misses occur.
    Vec3 origin(spread(rng), 8, spread(rng));
    Vec3 dir = glm::normalize(Vec3(spread(rng) * 0.1f, -1, spread(rng) * 0.1f));
    // Infinity stands for no hit, which lets isfinite below be compared with has_value().
    float bestRay = std::numeric_limits<float>::infinity();
    float bestSphere = bestRay;
    for (std::size_t f = 0; f < mesh->Triangles.size(); f += 3) {
      Vec3 a(world * Vec4(mesh->Vertices[mesh->Triangles[f]], 1));
      Vec3 b(world * Vec4(mesh->Vertices[mesh->Triangles[f + 1]], 1));
      Vec3 c(world * Vec4(mesh->Vertices[mesh->Triangles[f + 2]], 1));
      float t, u, v;
      bool overlap;
      if (Physics::Geometry::RayTriangle(origin, dir, a, b, c, t, u, v)) bestRay = std::min(bestRay, t);
      if (Physics::Geometry::SweepSphereTriangle(origin, dir, 0.3f, a, b, c, 100, t, overlap))
        bestSphere = std::min(bestSphere, t);
    }
    auto ray = Physics::Raycast({.Origin = origin, .Direction = dir});
    // Radius and length must match the 0.3 and 100 of the sweep above, or the two answers would
    // differ for valid reasons.
    auto sphere = Physics::SphereCast({.Origin = origin, .Radius = 0.3f, .Direction = dir, .MaxDistance = 100});
    ASSERT_EQ(ray.has_value(), std::isfinite(bestRay)) << i;
    ASSERT_EQ(sphere.has_value(), std::isfinite(bestSphere)) << i;
    if (ray) {
      ++hits;
      EXPECT_NEAR(ray->Distance, bestRay, 1e-4) << i;
      EXPECT_GE(ray->TextureCoord.x, 0);
      EXPECT_LE(ray->TextureCoord.x, 1);
    }
    if (sphere) {
      EXPECT_NEAR(sphere->Distance, bestSphere, 1e-4) << i;
    }
  }
  // Without this, the test would also pass if both methods missed with every ray.
  EXPECT_GT(hits, 40) << "most rays should land on the terrain";
}

}  // namespace
}  // namespace Engine
