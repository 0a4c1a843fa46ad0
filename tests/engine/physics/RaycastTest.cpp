/*
 * Casts rays into a small scene built by each test and compares the hits with distances worked out
 * by hand from collider position, size and scale. Queries go through the free functions in
 * Physics, which read the same world that the fixture's Box, Sphere, Quad and Object helpers fill.
 * Several tests change an object between two casts without running a frame, so a cast has to see
 * the change at once. Sphere and box casts join in where layer, trigger and activity filters must
 * agree across query kinds.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Time.h"

#include <vector>

namespace Engine {
namespace {

using Physics::RaycastHit;
using Testing::PhysicsTest;

TEST_F(PhysicsTest, ARayFindsTheBoxInFrontOfIt) {
  BoxCollider& box = Box("Wall", {0, 0, 10}, {2, 2, 2});
  auto hit = Physics::Raycast({.Origin = {0, 0, 0}, .Direction = {0, 0, 1}, .MaxDistance = 100});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &box);
  // The box is 2 deep and centred at z = 10, so its near face lies at 10 - 1 = 9.
  EXPECT_NEAR(hit->Distance, 9, 1e-5);
  EXPECT_VEC3_NEAR(hit->Point, Vec3(0, 0, 9), 1e-5);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 0, -1), 1e-5);
  // A box hit carries no mesh data: the texture coordinate stays zero and the triangle index is
  // -1.
  EXPECT_EQ(hit->TextureCoord, Vec2(0));
  EXPECT_EQ(hit->TriangleIndex, -1);

  EXPECT_FALSE(Physics::Raycast({.Origin = {0, 0, 0}, .Direction = {0, 0, -1}}).has_value()) << "behind the ray";
  EXPECT_FALSE(Physics::Raycast({.Origin = {0, 3, 0}, .Direction = {0, 0, 1}}).has_value()) << "passes above";
}

TEST_F(PhysicsTest, MaxDistanceIsInclusiveAndTheNearestColliderWins) {
  Box("Far", {0, 0, 20}, {2, 2, 2});
  SphereCollider& near = Sphere("Near", {0, 0, 10}, 1);
  // Distance must come out in world units whatever the length of Direction; measured in multiples
  // of this vector it would be 9 / 5 = 1.8.
  auto hit = Physics::Raycast({.Origin = {0, 0, 0}, .Direction = {0, 0, 5}});  // direction is normalised
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &near);
  EXPECT_NEAR(hit->Distance, 9, 1e-5);

  // The sphere's surface is exactly 9 away, so a limit of 9 still hits and 8.99 does not.
  EXPECT_TRUE(Physics::Raycast({.Direction = {0, 0, 1}, .MaxDistance = 9}).has_value());
  EXPECT_FALSE(Physics::Raycast({.Direction = {0, 0, 1}, .MaxDistance = 8.99f}).has_value());

  std::vector<RaycastHit> hits;
  EXPECT_EQ(Physics::RaycastAll({.Direction = {0, 0, 1}}, hits), 2u);
  ASSERT_EQ(hits.size(), 2u);
  // The far box was created first, so this order comes from sorting by distance, not from
  // creation.
  EXPECT_NEAR(hits[0].Distance, 9, 1e-5);
  EXPECT_NEAR(hits[1].Distance, 19, 1e-5);
  // The box face at 19 lies past the limit of 10, which leaves only the sphere.
  EXPECT_EQ(Physics::RaycastAll({.Direction = {0, 0, 1}, .MaxDistance = 10}).size(), 1u);
}

TEST_F(PhysicsTest, CastsUseTheCurrentTransformIncludingParentScaleAndRotation) {
  SceneObject& parent = Object("Parent", {0, 0, 10});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& child = parent.CreateChild("Child");
  auto& box = child.AddComponent<BoxCollider>();  // size 1, so 2 x 2 x 2 in the world
  auto hit = Physics::Raycast({.Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->Distance, 9, 1e-5);

  // Moved and cast in the same frame, with no step in between.
  parent.GetTransform().SetPosition({0, 0, 30});
  hit = Physics::Raycast({.Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  // The parent moved to z = 30 and the child box is still 2 deep, so its face is at 30 - 1.
  EXPECT_NEAR(hit->Distance, 29, 1e-5);

  // A box turned 90 degrees about y with a long local x reaches further towards the origin.
  box.SetSize({4, 1, 1});
  child.GetTransform().SetLocalEulerAngles({0, 90, 0});
  hit = Physics::Raycast({.Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  // Local x is 4 long, doubled to 8 by the parent's scale and turned onto world z, so the box
  // reaches 4 towards the origin: 30 - 4 = 26.
  EXPECT_NEAR(hit->Distance, 26, 1e-4);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, 0, -1), 1e-5);

  // A sphere takes the largest scale component as its radius factor.
  SceneObject& ball = Object("Ball", {5, 0, 10});
  ball.GetTransform().SetLocalScale({1, 3, 1});
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  hit = Physics::Raycast({.Origin = {5, 0, 0}, .Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  // The factor is 3, from the y scale, although the ray runs along z: the radius is 0.5 * 3 = 1.5
  // and the hit is at 10 - 1.5.
  EXPECT_NEAR(hit->Distance, 8.5f, 1e-5);
}

TEST_F(PhysicsTest, LayerMasksSelectCollidersByTheirObjectsLayer) {
  BoxCollider& box = Box("Box", {0, 0, 10});
  box.Owner().SetLayer(8);
  struct Case {
    LayerMask Mask;
    bool Hit;
  } const cases[] = {
      {LayerMask{}, true},  // default: everything but Ignore Raycast
      {LayerMask(1u << 8), true},
      {LayerMask(~(1u << 8)), false},
      {LayerMask(LayerMask::NOTHING), false},
      {LayerMask(LayerMask::EVERYTHING), true},
  };
  // One mask must give the same answer for all three query kinds; the mask's value is printed to
  // identify a failing row.
  for (const Case& c : cases) {
    EXPECT_EQ(Physics::Raycast({.Direction = {0, 0, 1}, .LayerMask = c.Mask}).has_value(), c.Hit) << c.Mask.Value;
    EXPECT_EQ(Physics::SphereCast({.Direction = {0, 0, 1}, .LayerMask = c.Mask}).has_value(), c.Hit) << c.Mask.Value;
    EXPECT_EQ(Physics::BoxCast({.Direction = {0, 0, 1}, .LayerMask = c.Mask}).has_value(), c.Hit) << c.Mask.Value;
  }
  // The default mask leaves this layer out, so the box is found only when the mask names it, as
  // EVERYTHING does.
  box.Owner().SetLayer(LayerMask::IGNORE_RAYCAST_LAYER);
  EXPECT_FALSE(Physics::Raycast({.Direction = {0, 0, 1}}).has_value());
  EXPECT_TRUE(Physics::Raycast({.Direction = {0, 0, 1}, .LayerMask = LayerMask::EVERYTHING}).has_value());
}

TEST_F(PhysicsTest, DisabledCollidersInactiveAndDestroyedObjectsAreNotHit) {
  BoxCollider& front = Box("Front", {0, 0, 5});
  BoxCollider& back = Box("Back", {0, 0, 10});
  // Gives the nearest collider, or null on a miss, so that each state change below needs just one
  // comparison.
  auto first = [] {
    auto hit = Physics::Raycast({.Direction = {0, 0, 1}});
    return hit ? hit->Collider : nullptr;
  };
  EXPECT_EQ(first(), &front);

  front.SetEnabled(false);
  EXPECT_EQ(first(), &back);
  // Disabling takes the collider out of the physics world altogether, rather than having queries
  // skip it.
  EXPECT_FALSE(front.InWorld());
  front.SetEnabled(true);
  EXPECT_EQ(first(), &front);

  front.Owner().SetActive(false);
  EXPECT_EQ(first(), &back);
  // The limit of 6 ends well before the back box at z = 10, so a hit here could only come from the
  // inactive front box.
  EXPECT_FALSE(Physics::SphereCast({.Direction = {0, 0, 1}, .MaxDistance = 6}).has_value());
  front.Owner().SetActive(true);
  EXPECT_EQ(first(), &front);

  SceneObject::Destroy(&front.Owner());
  EXPECT_EQ(first(), &back) << "a destroyed object leaves the world at once, before its memory goes";
  Frames(1);
  EXPECT_EQ(first(), &back);
  // Only the back box is still registered; the destroyed one has left no entry behind.
  EXPECT_EQ(Physics::World().Colliders().size(), 1u);
}

TEST_F(PhysicsTest, TriggersAreHitUnlessQueryTriggersIsOff) {
  BoxCollider& trigger = Box("Trigger", {0, 0, 5});
  trigger.SetIsTrigger(true);
  BoxCollider& solid = Box("Solid", {0, 0, 10});
  EXPECT_EQ(Physics::Raycast({.Direction = {0, 0, 1}})->Collider, &trigger);
  // With triggers left out, the cast goes on through the nearer box and reports the solid one
  // behind it.
  EXPECT_EQ(Physics::Raycast({.Direction = {0, 0, 1}, .QueryTriggers = false})->Collider, &solid);
  EXPECT_EQ(Physics::SphereCast({.Direction = {0, 0, 1}, .QueryTriggers = false})->Collider, &solid);
  EXPECT_EQ(Physics::BoxCast({.Direction = {0, 0, 1}, .QueryTriggers = false})->Collider, &solid);
}

TEST_F(PhysicsTest, ARayStartingInsideABoxOrSphereIgnoresItButAMeshIsTwoSided) {
  Box("Room", {0, 0, 0}, {4, 4, 4});
  Sphere("Bubble", {0, 0, 0}, 3);
  SphereCollider& beyond = Sphere("Beyond", {0, 0, 10}, 1);
  auto hit = Physics::Raycast({.Direction = {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  // The ray starts at the centre of both the room and the bubble. Neither their near sides nor the
  // exits at z = 2 and z = 3 count, so the first hit is the sphere beyond.
  EXPECT_EQ(hit->Collider, &beyond);

  // From below, a floor quad facing up is still hit; its normal faces the ray.
  MeshCollider& floor = Quad("Floor", {20, 0, 0});
  hit = Physics::Raycast({.Origin = {20, -5, 0}, .Direction = {0, 1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, &floor);
  EXPECT_VEC3_NEAR(hit->Normal, Vec3(0, -1, 0), 1e-5);
}

TEST_F(PhysicsTest, PhysicsStepCallbacksRunAtTheFixedStepAndMayCast) {
  Box("Box", {0, 0, 10});
  int steps = 0;
  int hits = 0;
  // The callback casts from within the step itself, and inside it DeltaTime has to be the fixed
  // step, not the 1/60 s of the frame.
  Physics::OnStep().Add([&] {
    ++steps;
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    hits += Physics::Raycast({.Direction = {0, 0, 1}}).has_value() ? 1 : 0;
  });
  Frames(60);  // one second of 1/60 s frames
  // One second holds 1 / 0.02 = 50 steps, fewer than the 60 frames, so some frames run no step at
  // all.
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(hits, 50);
}

}  // namespace
}  // namespace Engine
