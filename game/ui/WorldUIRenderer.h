#pragma once
// Places the world labels on screen (see WorldUIContainer.h). Put it on a full-screen root canvas:
// each frame it drops the views whose target is gone, moves every listed view under its own
// object, shows exactly the views whose target is enabled and puts each shown view's pivot on the
// screen point of its target as the main camera sees it. Labels of targets behind the camera are
// placed at the camera's mirrored point like any other (the game's camera looks down on the
// patient, so targets are in front of it).
//
// The camera is the main camera at activation; when there was none yet (it may come later in the
// scene) the renderer looks again each frame, and while there is none it places nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <memory>

namespace DarirUreDuvideder::WorldUI {

class WorldUIContainer;

class WorldUIRenderer : public Engine::Component {
 public:
  void Construct(std::shared_ptr<WorldUIContainer> container);

  [[nodiscard]] Engine::Camera* Camera() const { return _cam.Get(); }

  static void Describe(auto& t) { t.Inject(&WorldUIRenderer::Construct); }

 protected:
  void OnActivate() override;
  void OnLateUpdate() override;

 private:
  void UpdatePositions();

  std::shared_ptr<WorldUIContainer> _container;
  Engine::Ref<Engine::Camera> _cam;
  bool _missingCameraReported = false;
};

}  // namespace DarirUreDuvideder::WorldUI
