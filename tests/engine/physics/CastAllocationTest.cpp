// Casts must not allocate: this executable counts every allocation (tests/common/CountingAllocator).
#include "tests/common/CountingAllocator.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <vector>

namespace Engine {
namespace {

using Testing::PhysicsTest;

TEST_F(PhysicsTest, CastsOfEveryKindDoNotAllocate) {
  Box("Box", {0, 0, 10});
  Sphere("Sphere", {0, 0, 20});
  MeshCollider& quad = Quad("Quad", {0, 0, 30});
  // Stands the quad up so that rays along z meet its face; left flat, it would be edge-on to them.
  quad.GetTransform().SetEulerAngles({90, 0, 0});
  std::vector<Physics::RaycastHit> hits;
  // Room for more than the three hits a cast can find here, reserved before counting starts, so
  // the list itself never has to grow.
  hits.reserve(8);
  (void)Physics::Raycast({.Direction = {0, 0, 1}});  // first use creates the world service

  const std::uint64_t before = Bench::AllocationCount();
  int found = 0;
  for (int i = 0; i < 100; ++i) {
    Vec3 origin(0.01f * static_cast<float>(i % 10), 0, 0);
    found += Physics::Raycast({.Origin = origin, .Direction = {0, 0, 1}}).has_value();
    found += Physics::SphereCast({.Origin = origin, .Radius = 0.2f, .Direction = {0, 0, 1}}).has_value();
    found += Physics::BoxCast({.Center = origin, .HalfExtents = Vec3(0.2f), .Direction = {0, 0, 1}}).has_value();
    found += static_cast<int>(Physics::SphereCastAll({.Origin = origin, .Radius = 0.2f, .Direction = {0, 0, 1}}, hits));
    found += static_cast<int>(Physics::RaycastAll({.Origin = origin, .Direction = {0, 0, 1}}, hits));
    quad.GetTransform().SetPosition({0, 0, 30.0f + 0.01f * static_cast<float>(i)});  // forces shape rebuilds
  }
  EXPECT_EQ(Bench::AllocationCount() - before, 0u);
  // Guards against casts that avoid allocating by finding nothing: every pass adds 3 single hits
  // and two lists of 3, so 9 * 100 = 900.
  EXPECT_EQ(found, 100 * (3 + 3 + 3));
}

}  // namespace
}  // namespace Engine
