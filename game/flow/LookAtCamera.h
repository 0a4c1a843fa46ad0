#pragma once
// Turns its object to face the main camera each time it is activated (the world's up as up), so
// world-space labels and icons read straight on.

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class LookAtCamera : public Engine::Component {
 public:
  static void Describe(Engine::TypeBuilder<LookAtCamera>& t) { (void)t; }

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  Engine::Ref<Engine::Camera> _camera;
};
