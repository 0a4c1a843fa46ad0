/*
 * Tests how object transforms combine through parents, how reparenting treats the pose, and which
 * inputs are refused. A test builds a small hierarchy in the active scene, changes local or world
 * values and compares the outcome within a tolerance, since rotations bring rounding. World values
 * are derived from the parents, so a change to a parent is checked by reading its child. Refused
 * calls must leave the previous state and log one error each.
 */
#include "engine/core/Component.h"
#include "tests/common/TestRuntime.h"

#include <limits>

using namespace Engine;
using Engine::Testing::RuntimeTest;

namespace {
// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

using TransformTest = RuntimeTest;

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  auto& parent = ActiveScene().CreateObject("P");
  auto& child = parent.CreateChild("C");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // +z rotated 90° about y points along +x in a left-handed, y-up world; scaled by 2.
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

  // The offset from the parent is (0, 5, 0). Rotation about y leaves it as it is, and the parent's
  // scale of 2 halves it, which gives the local 2.5 below.
  child.GetTransform().SetPosition({10, 5, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2.5f, 0});
  ExpectNear(parent.GetTransform().InverseTransformPoint(parent.GetTransform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPose) {
  auto& a = ActiveScene().CreateObject("A");
  auto& b = ActiveScene().CreateObject("B");
  a.GetTransform().SetPosition({1, 2, 3});
  b.GetTransform().SetPosition({5, 0, 0});
  b.GetTransform().SetEulerAngles({0, 45, 0});
  // With true the local pose is recalculated under b's position and rotation, so that the world
  // position stays put.
  a.SetParent(&b, true);
  ExpectNear(a.GetTransform().Position(), {1, 2, 3});
  // With false the local values are kept. Without a parent local and world are the same, so the
  // two positions must agree.
  a.SetParent(nullptr, false);
  ExpectNear(a.GetTransform().Position(), a.GetTransform().LocalPosition());

  auto& c = ActiveScene().CreateObject("C");
  c.GetTransform().SetLocalPosition({1, 0, 0});
  c.SetParent(&b, false);
  ExpectNear(c.GetTransform().LocalPosition(), {1, 0, 0});
  EXPECT_EQ(b.Find("C"), &c);
}

TEST_F(TransformTest, ReparentingRefusesCycles) {
  ExpectErrors();
  auto& a = ActiveScene().CreateObject("A");
  auto& b = a.CreateChild("B");
  // First an object as its own parent, then a parent below its own child: the direct and the
  // indirect cycle.
  b.SetParent(&b);
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_EQ(log.CountErrors(), 2u);
}

TEST_F(TransformTest, LookAtPointsForwardAndKeepsUp) {
  auto& a = ActiveScene().CreateObject("A");
  a.GetTransform().SetPosition({0, 10, 0});
  // The view goes straight down, so an up vector along y would be parallel to it and could not
  // settle the roll. +z is given instead.
  a.GetTransform().LookAt(Vec3{0, 0, 0}, Vec3{0, 0, 1});
  ExpectNear(a.GetTransform().Forward(), {0, -1, 0});
  ExpectNear(a.GetTransform().Up(), {0, 0, 1});
  Quat before = a.GetTransform().Rotation();
  a.GetTransform().LookAt(a.GetTransform().Position());
  EXPECT_NEAR(Math::Angle(before, a.GetTransform().Rotation()), 0.0f, 1e-3f) << "looking at itself changes nothing";
}

TEST_F(TransformTest, NonFiniteInputIsRejected) {
  ExpectErrors();
  auto& a = ActiveScene().CreateObject("A");
  a.GetTransform().SetLocalPosition({1, 1, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One bad component refuses the whole vector: the valid zeros for y and z must not be applied
  // either, so the position stays (1, 1, 1).
  a.GetTransform().SetPosition({nan, 0, 0});
  a.GetTransform().SetLocalScale({0, std::numeric_limits<float>::infinity(), 1});
  a.GetTransform().SetRotation(Quat(nan, 0, 0, 0));
  ExpectNear(a.GetTransform().Position(), {1, 1, 1});
  ExpectNear(a.GetTransform().LossyScale(), {1, 1, 1});
  EXPECT_EQ(log.CountErrors(), 3u);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{45, 0, 300}, Vec3{350, 10, 5}}) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Vec3 back = Math::QuatToEuler(Math::EulerToQuat(e));
    // Different angle triples can describe the same rotation, so the rotations are compared and
    // not the numbers in e and back.
    EXPECT_NEAR(Math::Angle(Math::EulerToQuat(back), Math::EulerToQuat(e)), 0.0f, 1e-2f);
  }
}

TEST_F(TransformTest, TheWorldRevisionChangesWhenAnAncestorMoves) {
  auto& parent = ActiveScene().CreateObject("P");
  auto& child = parent.CreateChild("C");
  // A revision is compared just for being equal or different; its size and direction of change
  // carry no promise here.
  const auto first = child.GetTransform().WorldRevision();
  EXPECT_EQ(child.GetTransform().WorldRevision(), first) << "nothing moved";
  parent.GetTransform().SetPosition({1, 0, 0});
  const auto moved = child.GetTransform().WorldRevision();
  EXPECT_NE(moved, first);
  parent.GetTransform().SetPosition({2, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 30, 0});  // two changes before a read: one new revision
  EXPECT_NE(child.GetTransform().WorldRevision(), moved);
  auto& other = ActiveScene().CreateObject("O");
  child.SetParent(&other, false);
  // Read after the move to the new parent, so the last check depends on the scale change alone and
  // shows that the child now follows its new ancestor.
  const auto reparented = child.GetTransform().WorldRevision();
  other.GetTransform().SetLocalScale({2, 2, 2});
  EXPECT_NE(child.GetTransform().WorldRevision(), reparented);
}
