/*
 * Gives physics tests a fixture that puts an object with one collider into the active scene in a
 * single call. Box, Sphere and Quad all build on Object and return a reference to the new
 * component, which must not be used once its object is destroyed.
 */
#pragma once
// Shared helpers for the physics tests: objects with colliders placed in the active scene.

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/common/TestRuntime.h"

#include <memory>

namespace Engine::Testing {

// Copies both vectors first, so an argument with side effects runs once; the do/while makes the
// macro a single statement, usable after an if without braces.
#define EXPECT_VEC3_NEAR(actual, expected, tolerance)      \
  do {                                                     \
    const ::Engine::Vec3 a_ = (actual), e_ = (expected);   \
    EXPECT_NEAR(a_.x, e_.x, tolerance) << "x of " #actual; \
    EXPECT_NEAR(a_.y, e_.y, tolerance) << "y of " #actual; \
    EXPECT_NEAR(a_.z, e_.z, tolerance) << "z of " #actual; \
  } while (0)

class PhysicsTest : public RuntimeTest {
 protected:
  SceneObject& Object(const char* name, const Vec3& position) {
    SceneObject& o = ActiveScene().CreateObject(name);
    o.GetTransform().SetPosition(position);
    return o;
  }
  BoxCollider& Box(const char* name, const Vec3& position, const Vec3& size = Vec3(1)) {
    auto& box = Object(name, position).AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
  SphereCollider& Sphere(const char* name, const Vec3& position, float radius = 0.5f) {
    auto& sphere = Object(name, position).AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
  }
  // A 2 x 2 quad in the local x-z plane facing +y; uv (0, 0) at local (-1, -1), (1, 1) at (1, 1).
  MeshCollider& Quad(const char* name, const Vec3& position) {
    auto& mesh = Object(name, position).AddComponent<MeshCollider>();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(mesh.SetMesh(std::make_shared<Mesh>(Mesh::Quad(2, 2))));
    return mesh;
  }
};

}  // namespace Engine::Testing
