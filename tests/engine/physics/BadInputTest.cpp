/*
 * Feeds NaN, infinite, negative and zero values to the physics casts and to the collider setters.
 * A rejected cast must log exactly one error and report no hit; a rejected setter must log one
 * error and leave the collider as it was. Each test then casts against the same world again, to
 * show that the bad calls left it working and that unusual but valid values are still accepted.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>
#include <limits>
#include <vector>

namespace Engine {
namespace {

using Physics::RaycastHit;
using Testing::PhysicsTest;

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

TEST_F(PhysicsTest, EveryCastRejectsBadInputWithOneErrorAndNoHit) {
  ExpectErrors();
  Box("Box", {0, 0, 200}, Vec3(100));  // wide enough that any good cast from the origin hits it
  // Starts with three entries so that the first rejected RaycastAll has to empty the list; stale
  // hits from an earlier cast must not survive a failed one.
  std::vector<RaycastHit> reused(3);
  struct Case {
    const char* Name;
    std::function<bool()> Cast;  // true when the cast hit something
  };
  // Each case spoils one field and leaves the others at their defaults, so the single error can
  // only come from that field.
  const Case cases[] = {
      {"ray NOT_A_NUMBER origin",
       [] {
         return Physics::Raycast({.Origin = {NOT_A_NUMBER, 0, 0}}).has_value();
       }},
      {"ray infinite origin",
       [] {
         return Physics::Raycast({.Origin = {0, -INF, 0}}).has_value();
       }},
      {"ray zero direction",
       [] {
         return Physics::Raycast({.Direction = {0, 0, 0}}).has_value();
       }},
      {"ray NOT_A_NUMBER direction",
       [] {
         return Physics::Raycast({.Direction = {0, NOT_A_NUMBER, 1}}).has_value();
       }},
      {"ray infinite direction",
       [] {
         return Physics::Raycast({.Direction = {INF, 0, 1}}).has_value();
       }},
      {"ray negative distance", [] { return Physics::Raycast({.MaxDistance = -1}).has_value(); }},
      {"ray NOT_A_NUMBER distance", [] { return Physics::Raycast({.MaxDistance = NOT_A_NUMBER}).has_value(); }},
      {"ray all",
       [&] {
         return Physics::RaycastAll({.Direction = {0, 0, 0}}, reused) > 0 || !reused.empty();
       }},
      {"sphere NOT_A_NUMBER radius", [] { return Physics::SphereCast({.Radius = NOT_A_NUMBER}).has_value(); }},
      {"sphere negative radius", [] { return Physics::SphereCast({.Radius = -0.1f}).has_value(); }},
      {"sphere infinite radius", [] { return Physics::SphereCast({.Radius = INF}).has_value(); }},
      {"sphere NOT_A_NUMBER origin",
       [] {
         return Physics::SphereCast({.Origin = {0, NOT_A_NUMBER, 0}}).has_value();
       }},
      {"sphere all", [&] { return Physics::SphereCastAll({.Radius = -1}, reused) > 0 || !reused.empty(); }},
      {"box negative extents",
       [] {
         return Physics::BoxCast({.HalfExtents = {1, -1, 1}}).has_value();
       }},
      {"box NOT_A_NUMBER extents",
       [] {
         return Physics::BoxCast({.HalfExtents = {1, 1, NOT_A_NUMBER}}).has_value();
       }},
      {"box zero orientation", [] { return Physics::BoxCast({.Orientation = Quat(0, 0, 0, 0)}).has_value(); }},
      {"box NOT_A_NUMBER orientation",
       [] { return Physics::BoxCast({.Orientation = Quat(NOT_A_NUMBER, 0, 0, 1)}).has_value(); }},
      {"box zero direction",
       [] {
         return Physics::BoxCast({.Direction = {0, 0, 0}}).has_value();
       }},
      {"box negative distance", [] { return Physics::BoxCast({.MaxDistance = -INF}).has_value(); }},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(c.Cast()) << c.Name;
    EXPECT_EQ(log.CountErrors(), 1u) << c.Name;
  }
  // The same world still answers good casts, a zero radius or zero box included.
  log.Clear();
  // The default ray starts at the origin and runs along +z: the box is centred at z 200 with half
  // size 50, so its near face is at 150.
  EXPECT_TRUE(Physics::Raycast({}).has_value());
  EXPECT_TRUE(Physics::SphereCast({.Radius = 0}).has_value());
  EXPECT_TRUE(Physics::BoxCast({.HalfExtents = Vec3(0)}).has_value());
  // An infinite MaxDistance is valid, unlike an infinite origin or direction. The start is far
  // enough out that squaring its distance would overflow a float: 1e30 fits, 1e60 does not.
  EXPECT_TRUE(Physics::Raycast({.Origin = {0, 0, -1e30f}, .MaxDistance = INF}).has_value());
  EXPECT_EQ(log.CountErrors(), 0u);
}

TEST_F(PhysicsTest, ColliderSettersRejectBadValuesAndKeepTheShape) {
  ExpectErrors();
  BoxCollider& box = Box("Box", {0, 0, 10}, {2, 2, 2});
  SphereCollider& sphere = Sphere("Sphere", {5, 0, 10}, 1);
  box.SetSize({-1, 1, 1});
  box.SetSize({NOT_A_NUMBER, 1, 1});
  box.SetCenter({0, INF, 0});
  sphere.SetRadius(-2);
  sphere.SetRadius(NOT_A_NUMBER);
  sphere.SetCenter({NOT_A_NUMBER, 0, 0});
  // One error for each of the six calls above; the getters and the two rays below then show that
  // neither the stored values nor the shapes used by casts have changed.
  EXPECT_EQ(log.CountErrors(), 6u);
  EXPECT_EQ(box.Size(), Vec3(2));
  EXPECT_EQ(box.Center(), Vec3(0));
  EXPECT_EQ(sphere.Radius(), 1);
  // Both near surfaces lie at z 9: the box has 10 - 2 / 2 and the sphere 10 - 1. The sphere's ray
  // starts at x 5, clear of the box.
  EXPECT_NEAR(Physics::Raycast({.Direction = {0, 0, 1}})->Distance, 9, 1e-5);
  EXPECT_NEAR(Physics::Raycast({.Origin = {5, 0, 0}, .Direction = {0, 0, 1}})->Distance, 9, 1e-5);

  // A collider flattened to nothing by a zero scale is simply not hit.
  MeshCollider& quad = Quad("Flat", {0, 50, 0});
  quad.GetTransform().SetLocalScale({0, 0, 0});
  log.Clear();
  // A length of 15 from y 60 reaches y 45, beyond the quad at 50, so the miss comes from the zero
  // scale and not from the distance.
  EXPECT_FALSE(Physics::Raycast({.Origin = {0, 60, 0}, .Direction = {0, -1, 0}, .MaxDistance = 15}).has_value());
  EXPECT_FALSE(Physics::SphereCast({.Origin = {0, 60, 0}, .Direction = {0, -1, 0}, .MaxDistance = 15}).has_value());
  EXPECT_EQ(log.CountErrors(), 0u);
}

}  // namespace
}  // namespace Engine
