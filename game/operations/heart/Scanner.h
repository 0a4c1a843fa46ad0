#pragma once
// The heart scanner: every physics step it casts a ray straight down from its position (at most
// 100 world units, against _layerMask) and reports the spot under it through TargetFound (null
// when the ray hits nothing or something that is not a spot). A spot under it gains the physics
// step's duration of scanning, and the progress ring (shown only while a spot is under the
// scanner) fills to that spot's progress. The ring's _progressAnchor, when set, is placed over
// the scanner on screen (through the main camera) each time the ring is shown.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "game/operations/Instrument.h"

namespace Engine {
class SceneObject;
}
namespace Engine::Ui {
class Image;
class RectTransform;
}  // namespace Engine::Ui

class ScanTarget;

class Scanner : public Instrument {
 public:
  static constexpr float RAY_LENGTH = 100;

  // Raised every physics step with the spot under the scanner, or null.
  Engine::Callback<ScanTarget*> TargetFound;

  // One step of the reading: the cast, the report, the spot's progress and the ring. Called by
  // every physics step; `step` is the step's duration in seconds.
  void Scan(float step);

  static void Describe(Engine::TypeBuilder<Scanner>& t);

 protected:
  void OnPhysicsStep() override;

 private:
  Engine::LayerMask _layerMask;
  Engine::Ref<Engine::Ui::Image> _progressImage;
  Engine::Ref<Engine::SceneObject> _progressObject;
  Engine::Ref<Engine::Ui::RectTransform> _progressAnchor;
  Engine::Vec3 _progressOffset{0};  // world offset of the ring from the scanner's position
};
