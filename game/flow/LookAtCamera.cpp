/*
 * Looks the main camera up once, at creation; the object is not turned again between activations.
 */
#include "game/flow/LookAtCamera.h"

#include "engine/core/Transform.h"

void LookAtCamera::OnCreate() {
  _camera = Engine::Ref<Engine::Camera>(Engine::Camera::Main());
}

void LookAtCamera::OnActivate() {
  if (const Engine::Camera* camera = _camera.Get()) GetTransform().LookAt(camera->GetTransform().Position());
}
