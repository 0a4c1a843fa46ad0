#pragma once
// Keeping the portrait game whole on any screen shape. The scene is authored for 9:16; the
// camera lenses keep their vertical view, and the canvas scaler blends width and height, so a
// screen narrower than that (tall notched phones) would cut off the sides of the table and of the
// inventory row. These two follow the screen every frame, so a resized desktop window is handled
// too:
//
// - CameraAspectFit: on screens narrower than _referenceAspect (width / height), widens the
//   vertical field of view of every virtual camera of the loaded scenes so the horizontal view
//   stays the one of the reference shape; on wider screens the authored lens is kept. Cameras
//   that appear later (those of a level) are taken up when they appear, and a lens changed by
//   other code becomes that camera's new authored lens.
// - CanvasAspectMatch: sets a canvas scaler to match the width on screens narrower than its
//   reference resolution and the height on wider ones, so the whole reference layout is always
//   inside the screen (the extra room goes to the sides or to the top and bottom). With
//   _everyCanvas it does so for every screen-size scaler of the loaded scenes (the windows' and
//   the target buttons' canvases come from templates), so all of them keep one scale.
//
// Both run in the update phase, before the cameras and the drawing of the frame.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/vcam/VirtualCamera.h"

#include <vector>

class CameraAspectFit : public Engine::Component {
 public:
  // The vertical field of view (degrees) that shows, on a screen of `aspect`, the horizontal view
  // `fieldOfView` shows on a screen of `referenceAspect`; `fieldOfView` itself when the screen is
  // at least as wide, or when either aspect is not a positive number.
  [[nodiscard]] static float FitFieldOfView(float fieldOfView, float aspect, float referenceAspect);
  // Adapts the lenses to the current screen now.
  void Apply();

  static void Describe(Engine::TypeBuilder<CameraAspectFit>& t);

 protected:
  void OnActivate() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  struct Fitted {
    Engine::Ref<Engine::VirtualCamera> Camera;
    float Authored = 0;  // the lens as authored (or last set by other code)
    float Applied = 0;   // what this component last gave it
  };

  float _referenceAspect = 9.0f / 16.0f;
  std::vector<Fitted> _fitted;
  Engine::SceneLookup<Engine::VirtualCamera> _cameras{true};
};

class CanvasAspectMatch : public Engine::Component {
 public:
  // The match for a screen of `aspect` under a reference layout of `referenceAspect`.
  [[nodiscard]] static float MatchFor(float aspect, float referenceAspect) {
    return aspect < referenceAspect ? 0.0f : 1.0f;
  }
  void Apply();

  static void Describe(Engine::TypeBuilder<CanvasAspectMatch>& t);

 protected:
  void OnActivate() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  static void Adapt(Engine::Ui::CanvasScaler& scaler, float aspect);

  Engine::Ref<Engine::Ui::CanvasScaler> _scaler;
  bool _everyCanvas = false;
  bool _reported = false;
  Engine::SceneLookup<Engine::Ui::CanvasScaler> _scalers{true};
};
