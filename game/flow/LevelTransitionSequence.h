#pragma once
// The zoom from the overview onto the patient before the first level starts. The view is made by
// virtual cameras: turning the operation camera's object on makes the view blend to it, turning it
// off lets the view return to the overview camera. The waits match the blend time and run on
// scaled game time.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Tasks.h"
#include "engine/vcam/VirtualCamera.h"

class LevelTransitionSequence : public Engine::Component {
 public:
  // Turns the operation camera on and waits the zoom time; ends with OperationCanceled when
  // `token` is cancelled first.
  [[nodiscard]] Engine::Task<void> ZoomIn(Engine::CancellationToken token);
  // Turns the operation camera off and waits the zoom time.
  [[nodiscard]] Engine::Task<void> ZoomOut(Engine::CancellationToken token);

  [[nodiscard]] float ZoomDuration() const { return _zoomDuration; }

  static void Describe(Engine::TypeBuilder<LevelTransitionSequence>& t);

 protected:
  void OnStart() override;

 private:
  Engine::Task<void> Zoom(bool in, Engine::CancellationToken token);

  Engine::Ref<Engine::VirtualCamera> _operationCamera;
  Engine::Ref<Engine::VirtualCamera> _overviewCamera;
  float _zoomDuration = 0.5f;
};
