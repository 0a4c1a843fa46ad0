#pragma once
// The result of a physics query (see Physics.h).

#include "engine/core/Math.h"

namespace Engine {

class Collider;

namespace Physics {

struct RaycastHit {
  Vec3 Point{0};       // world point of contact on the collider's surface
  Vec3 Normal{0};      // unit surface normal there, facing the caster
  float Distance = 0;  // how far the ray or the cast shape travelled to the contact (0: overlapping at the start)
  // The collider hit. Valid for the current frame (memory goes at its end); keep a Ref to hold on.
  Engine::Collider* Collider = nullptr;
  // Mesh colliders: the mesh's texture coordinate at the point, interpolated over the triangle,
  // and the triangle's index (face number). Other colliders: (0, 0) and -1.
  Vec2 TextureCoord{0};
  int TriangleIndex = -1;
};

}  // namespace Physics
}  // namespace Engine
