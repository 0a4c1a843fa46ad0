/*
 * Sweeps spheres and boxes along a direction and checks where they first touch boxes, spheres and
 * quad meshes. Distance is how far the shape's centre travels before contact, while Point lies on
 * the collider that was hit, so the two differ by the extent of the moving shape. A shape that
 * already overlaps at the start follows a rule of its own: distance zero and a normal opposite to
 * the cast direction. The expected values follow from simple geometry, with the sums given beside
 * the less obvious ones.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>
#include <vector>

namespace Engine {
namespace {

using Physics::RaycastHit;
using Testing::PhysicsTest;

// A sphere sweeping past a box acts like a ray against that box grown by the radius, with its
// edges rounded off.
TEST_F(PhysicsTest, ASphereCastTouchesABoxFaceAndEdgeWhereTheRoundedBoxSaysSo) {
  BoxCollider& box = Box("Box", {0, 0, 0});  // unit box
  struct Case {
    const char* Name;
    Vec3 Origin;
    float Distance;
    Vec3 Point;
    Vec3 Normal;
  } const cases[] = {
      {"face", {-5, 0, 0}, 4.0f, {-0.5f, 0, 0}, {-1, 0, 0}},
      // Passing 0.9 above the centre: the sphere (r 0.5) meets the top edge at x = -0.8.
      {"edge", {-5, 0.9f, 0}, 4.2f, {-0.5f, 0.5f, 0}, {-0.6f, 0.8f, 0}},
  };
  // In the edge row the centre passes 0.4 above the edge, so contact comes sqrt(0.25 - 0.16) = 0.3
  // before it, at x = -0.8, which is 4.2 from the start. The normal runs from the edge to the
  // centre: (-0.3, 0.4) / 0.5 = (-0.6, 0.8).
  for (const Case& c : cases) {
    auto hit = Physics::SphereCast({.Origin = c.Origin, .Radius = 0.5f, .Direction = {1, 0, 0}});
    ASSERT_TRUE(hit.has_value()) << c.Name;
    EXPECT_EQ(hit->Collider, &box);
    EXPECT_NEAR(hit->Distance, c.Distance, 1e-4) << c.Name;
    EXPECT_VEC3_NEAR(hit->Point, c.Point, 1e-4);
    EXPECT_VEC3_NEAR(hit->Normal, c.Normal, 1e-4);
  }
  // Box half height and radius add up to 1, so a centre at 1.01 just clears the box; below, 3.9
  // stops just short of the face contact at 4.
  EXPECT_FALSE(Physics::SphereCast({.Origin = {-5, 1.01f, 0}, .Radius = 0.5f, .Direction = {1, 0, 0}}).has_value());
  EXPECT_FALSE(Physics::SphereCast({.Origin = {-5, 0, 0}, .Radius = 0.5f, .Direction = {1, 0, 0}, .MaxDistance = 3.9f})
                   .has_value());
}

TEST_F(PhysicsTest, ASphereCastAgainstASphereAndAMeshReportsPointNormalAndTextureCoordinate) {
  SphereCollider& ball = Sphere("Ball", {0, 0, 10}, 1);
  auto hit = Physics::SphereCast({.Origin = {0, 0, 0}, .Radius = 0.5f, .Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &ball);
  // The centres are 10 apart and contact comes when they are 1 + 0.5 apart, hence 8.5.
  EXPECT_NEAR(hit->Distance, 8.5f, 1e-4);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(0, 0, 9), 1e-4);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 0, -1), 1e-4);

  // Straight down onto a floor quad, as the tweezers look for what lies under them.
  MeshCollider& floor = Quad("Floor", {20, 0, 0});
  hit = Physics::SphereCast({.Origin = {20.3f, 5, 0.2f}, .Radius = 0.5f, .Direction = {0, -1, 0}, .MaxDistance = 100});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &floor);
  EXPECT_NEAR(hit->Distance, 4.5f, 1e-4);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(20.3f, 0, 0.2f), 1e-4);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 1, 0), 1e-4);
  // The quad spans 2 units, from 19 to 21 in x, so the contact maps to (0.3 + 1) / 2 = 0.65 and,
  // along z, (0.2 + 1) / 2 = 0.6.
  EXPECT_NEAR(hit->TextureCoord.x, 0.65f, 1e-4);
  EXPECT_NEAR(hit->TextureCoord.y, 0.6f, 1e-4);

  // Grazing the quad's edge from beside it still counts (the sphere overhangs by 0.3).
  hit = Physics::SphereCast({.Origin = {21.2f, 5, 0}, .Radius = 0.5f, .Direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  // The centre is 0.2 outside the edge at x = 21, so at contact it is sqrt(0.25 - 0.04), about
  // 0.458, above the floor and has travelled about 4.542.
  EXPECT_NEAR(hit->Distance, 5 - std::sqrt(0.25f - 0.04f), 1e-4);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(21, 0, 0), 1e-4);
}

TEST_F(PhysicsTest, ShapeCastsThatStartOverlappingReportDistanceZero) {
  BoxCollider& box = Box("Box", {0, 0, 0}, {2, 2, 2});
  // Hit holds the result itself, so the casts run while the table is being built and the box has
  // to exist before it. Direction repeats the cast's own, for working out the expected normal.
  struct Case {
    const char* Name;
    std::optional<RaycastHit> Hit;
    Vec3 Point;
    Vec3 Direction;
  };
  const Case cases[] = {
      {"sphere inside",
       Physics::SphereCast({.Origin = {0.2f, 0, 0}, .Radius = 0.1f, .Direction = {1, 0, 0}}),
       {0.2f, 0, 0},
       {1, 0, 0}},
      {"sphere touching from outside",
       Physics::SphereCast({.Origin = {0, 1.3f, 0}, .Radius = 0.5f, .Direction = {1, 0, 0}}),
       {0, 1, 0},
       {1, 0, 0}},
      {"box inside",
       Physics::BoxCast({.Center = {0, 0.5f, 0}, .HalfExtents = Vec3(0.1f), .Direction = {0, 0, 1}}),
       {0, 0.5f, 0},
       {0, 0, 1}},
      {"box straddling a face",
       Physics::BoxCast({.Center = {0, 0, 1.2f}, .HalfExtents = Vec3(0.5f), .Direction = {0, 0, 1}}),
       {0, 0, 1},
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.Hit.has_value()) << c.Name;
    EXPECT_EQ(c.Hit->Collider, &box) << c.Name;
    EXPECT_EQ(c.Hit->Distance, 0) << c.Name;
    // The point is the spot on or in the box closest to the shape's centre: the centre itself when
    // inside, otherwise its projection, as y = 1.3 gives (0, 1, 0).
    EXPECT_VEC3_NEAR(c.Hit->Point, c.Point, 1e-5);
    // The normal opposes the motion even where the surface faces elsewhere: the sphere touching
    // the top face gets (-1, 0, 0), not +y.
    EXPECT_VEC3_NEAR(c.Hit->Normal, -c.Direction, 1e-5);
  }

  // Meshes too: a sphere resting on the floor quad is an overlap at once.
  Quad("Floor", {20, 0, 0});
  auto hit = Physics::SphereCast({.Origin = {20, 0.4f, 0}, .Radius = 0.5f, .Direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Distance, 0);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(20, 0, 0), 1e-5);
  EXPECT_NEAR(hit->TextureCoord.x, 0.5f, 1e-5);
}

TEST_F(PhysicsTest, SphereCastAllSortsHitsByDistanceAndReusesTheCallersVector) {
  // Created in the order C, A, B, so that neither creation order nor its reverse matches the
  // expected result.
  SphereCollider& c = Sphere("C", {0, 0, 30});
  BoxCollider& a = Box("A", {0, 0, 10});
  MeshCollider& b = Quad("B", {0, 0, 20});
  b.Owner().GetTransform().SetEulerAngles({90, 0, 0});  // stand the quad up across the path
  Box("Elsewhere", {10, 0, 10});

  std::vector<RaycastHit> hits;
  // Room for more than the three hits, so filling the vector has no need to reallocate and its
  // data pointer must stay the same.
  hits.reserve(8);
  const RaycastHit* storage = hits.data();
  ASSERT_EQ(Physics::SphereCastAll({.Radius = 0.25f, .Direction = {0, 0, 1}}, hits), 3u);
  EXPECT_EQ(hits.data(), storage);
  EXPECT_EQ(hits[0].Collider, &a);
  EXPECT_EQ(hits[1].Collider, &b);
  EXPECT_EQ(hits[2].Collider, &c);
  // Each distance is the near surface less the cast radius: 10 - 0.5 - 0.25 for the box, 20 - 0.25
  // for the flat quad and 30 - 0.5 - 0.25 for the sphere.
  EXPECT_NEAR(hits[0].Distance, 9.25f, 1e-4);
  EXPECT_NEAR(hits[1].Distance, 19.75f, 1e-4);
  EXPECT_NEAR(hits[2].Distance, 29.25f, 1e-4);

  // The vector still holds three hits here; a count of 1 shows that they are replaced, not added
  // to. The cast after it finds nothing and must leave the vector empty.
  EXPECT_EQ(Physics::SphereCastAll({.Radius = 0.25f, .Direction = {0, 0, 1}, .MaxDistance = 15}, hits), 1u);
  EXPECT_EQ(Physics::SphereCastAll({.Radius = 0.25f, .Direction = {0, 0, -1}}, hits), 0u);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(Physics::SphereCastAll({.Radius = 0.25f, .Direction = {0, 0, 1}}).size(), 3u);
}

TEST_F(PhysicsTest, ABoxCastMeetsBoxesSpheresAndMeshesAtTheRightDistance) {
  BoxCollider& wall = Box("Wall", {0, 0, 0});
  auto hit = Physics::BoxCast({.Center = {-5, 0, 0}, .HalfExtents = Vec3(0.5f), .Direction = {1, 0, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &wall);
  // The centres are 5 apart and each box reaches 0.5 towards the other, which leaves 4.
  EXPECT_NEAR(hit->Distance, 4, 1e-4);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(-1, 0, 0), 1e-4);
  // Two flat faces meet over a whole area; the point expected is the middle of it.
  EXPECT_VEC3_NEAR(hit->Point, Vec3(-0.5f, 0, 0), 1e-4);

  // Turned 45 degrees about z, the cast box leads with an edge that sticks out by sqrt(0.5).
  hit = Physics::BoxCast({.Center = {-5, 0, 0},
                          .HalfExtents = Vec3(0.5f),
                          .Direction = {1, 0, 0},
                          .Orientation = Math::EulerToQuat({0, 0, 45})});
  ASSERT_TRUE(hit.has_value());
  // The leading edge is about 0.707 ahead of the centre, so the box travels about 3.793, less than
  // the 4 of the unturned one. The normal is still that of the wall's face.
  EXPECT_NEAR(hit->Distance, 4.5f - std::sqrt(0.5f), 1e-4);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(-1, 0, 0), 1e-4);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(-0.5f, 0, 0), 1e-4);

  // Slides past when offset by more than both half heights.
  EXPECT_FALSE(Physics::BoxCast({.Center = {-5, 1.01f, 0}, .HalfExtents = Vec3(0.5f), .Direction = {1, 0, 0}}));

  SphereCollider& ball = Sphere("Ball", {0, 0, 10}, 1);
  // Starting at z = 2 keeps the cast box, whose back is at 1.5, clear of the wall ending at 0.5;
  // otherwise the overlap rule would report distance zero.
  hit = Physics::BoxCast({.Center = {0, 0, 2}, .HalfExtents = Vec3(0.5f), .Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &ball);
  // From 2 to the ball's surface at 9 is 7, less the half extent of 0.5.
  EXPECT_NEAR(hit->Distance, 6.5f, 1e-4);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(0, 0, 9), 1e-4);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 0, -1), 1e-4);

  MeshCollider& floor = Quad("Floor", {20, 0, 0});
  hit = Physics::BoxCast({.Center = {20.5f, 5, 0.5f}, .HalfExtents = {0.2f, 0.5f, 0.2f}, .Direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &floor);
  // Only the y half extent counts along the drop, so 5 - 0.5 = 4.5; the smaller x and z extents
  // keep the footprint inside the quad.
  EXPECT_NEAR(hit->Distance, 4.5f, 1e-4);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 1, 0), 1e-4);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(20.5f, 0, 0.5f), 1e-4);
  // The contact is 0.5 from the quad's middle on both axes: (0.5 + 1) / 2 = 0.75.
  EXPECT_NEAR(hit->TextureCoord.x, 0.75f, 1e-4);
  EXPECT_NEAR(hit->TextureCoord.y, 0.75f, 1e-4);
}

}  // namespace
}  // namespace Engine
