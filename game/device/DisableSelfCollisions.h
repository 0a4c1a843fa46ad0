#pragma once
// Keeps the colliders of one body from colliding with each other: on creation, every pair of
// colliders on its object and its active descendants (each unordered pair once) is marked as
// ignored with the physics world. Colliders added later are not paired.

#include "engine/core/Component.h"

class DisableSelfCollisions : public Engine::Component {
 protected:
  void OnCreate() override;
};
