#pragma once
// The x-ray tablet: every physics step it sweeps a box of _size straight down from its position
// (at most 100 units, against _layerMask) and reads the first spot hit by a physics step's time.
// The progress ring (_progressObject, filled _progressImage) shows the spot under the tablet and
// the check mark shows while that spot is fully read; both hide when no spot is under it. A
// progress object laid out on a canvas (a RectTransform) is kept over the tablet on screen.
//
// While a spot is being read the tablet hums (its voice), higher as the reading goes on (pitch 1
// at the start, 2 when read); the step that finishes a spot plays _readSound once instead. The
// spot under it is told so (IScanSpot::SetUnderTablet), so what it hides shows only meanwhile.
//
// Its screen (_screenSize world units across its own x and z axes, centred on it) is the window
// through which the x-ray films under it are seen (XRayFilm).

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Image.h"
#include "game/operations/Instrument.h"
#include "game/operations/xray/IScanSpot.h"
#include "game/operations/xray/XRayFilm.h"

class XRayTablet : public Instrument {
 public:
  // The spot read in the last physics step, or null.
  [[nodiscard]] IScanSpot* SpotUnderTablet() const { return dynamic_cast<IScanSpot*>(_spot.Get()); }
  [[nodiscard]] Engine::SceneObject* ProgressObject() const { return _progressObject.Get(); }
  [[nodiscard]] Engine::SceneObject* CheckMark() const { return _checkMark.Get(); }
  [[nodiscard]] Engine::Ui::Image* ProgressImage() const { return _progressImage.Get(); }

  // The tablet's screen in the world, where it is now.
  [[nodiscard]] XRayWindow ScreenWindow() const;

  // One physics step of reading (called by the physics phase; tests call it by hand).
  void Scan(float step);

  static void Describe(Engine::TypeBuilder<XRayTablet>& t);

 protected:
  void OnPhysicsStep() override;
  void OnLateUpdate() override;
  void OnDeactivate() override;

 private:
  Engine::Vec3 _size{1, 0.2f, 1};
  Engine::LayerMask _layerMask;
  Engine::Vec2 _screenSize{1.2f, 1.4f};
  // The reading itself: finds the spot under the tablet and reads it for `step` seconds.
  void ScanFor(float step);

  Engine::Ref<Engine::SceneObject> _progressObject;
  Engine::Ref<Engine::Ui::Image> _progressImage;
  Engine::Ref<Engine::SceneObject> _checkMark;
  Engine::Ref<Engine::Component> _spot;
  AudioClipVolumePair _readSound;
};
