/*
 * Checks the list of collider pairs that PhysicsWorld is told to ignore. Pairs are added and
 * removed through Physics::IgnoreCollision and read back from the world, where the order of the
 * two colliders does not matter. Destroying a collider's object drops its pairs, so no entry
 * outlives its collider.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using Engine::Testing::PhysicsTest;

using IgnoreCollisionTest = PhysicsTest;

TEST_F(IgnoreCollisionTest, PairsAreUnorderedUndoableAndForgottenWithTheirColliders) {
  BoxCollider& a = Box("A", {0, 0, 0});
  BoxCollider& b = Box("B", {2, 0, 0});
  SphereCollider& c = Sphere("C", {4, 0, 0});
  PhysicsWorld& world = Physics::World();

  Physics::IgnoreCollision(a, b);
  Physics::IgnoreCollision(b, a);  // the same pair, not a second one
  Physics::IgnoreCollision(a, c);
  EXPECT_TRUE(world.IsCollisionIgnored(b, a));
  EXPECT_TRUE(world.IsCollisionIgnored(c, a));
  EXPECT_FALSE(world.IsCollisionIgnored(b, c));
  EXPECT_EQ(world.IgnoredPairCount(), 2u);

  Physics::IgnoreCollision(b, a, false);
  EXPECT_FALSE(world.IsCollisionIgnored(a, b));
  EXPECT_EQ(world.IgnoredPairCount(), 1u);

  // Only the pair of a and c is left at this point, so the count has to fall from 1 to 0.
  SceneObject::Destroy(&c.Owner());
  EXPECT_EQ(world.IgnoredPairCount(), 0u);
  // Casts do not look at the pairs.
  Physics::IgnoreCollision(a, b);
  EXPECT_TRUE(Physics::Raycast({.Origin = {-5, 0, 0}, .Direction = {1, 0, 0}}).has_value());
}

TEST_F(IgnoreCollisionTest, AColliderCannotBePairedWithItself) {
  ExpectErrors();
  BoxCollider& a = Box("A", {0, 0, 0});
  Physics::IgnoreCollision(a, a);
  EXPECT_EQ(log.CountErrors(), 1u);
  EXPECT_EQ(Physics::World().IgnoredPairCount(), 0u);
}
