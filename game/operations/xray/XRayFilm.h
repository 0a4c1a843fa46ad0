#pragma once
// What only the x-ray tablet sees: a picture laid over a part of the patient like a sprite (the
// bones of a chest, an arm or a leg, authored with the same transform and size as the body
// picture it lies under) that is drawn only inside the window the tablet's screen opens over it.
// Without a window nothing is drawn, so the naked eye never sees it.
//
// The window is a rectangle in the world (the tablet's screen, XRayTablet::ScreenWindow); the
// x-ray operation hands it to the films under it every frame while its tablet is out and takes it
// away when the tablet goes. The window's corners are carried onto the film's plane along the
// main camera's view rays (straight along the film's normal without a camera), so the part drawn
// lines up on screen with the tablet's screen even though the tablet floats above the patient.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <array>
#include <memory>
#include <optional>

// Four world corners of a convex window, in order around it.
struct XRayWindow {
  std::array<Engine::Vec3, 4> Corners{};
};

class XRayFilm : public Engine::Renderer {
 public:
  static constexpr int MAX_CORNERS = 8;  // a rectangle clipped by a convex quad has at most eight
  struct Polygon {
    std::array<Engine::Vec2, MAX_CORNERS> Points{};
    int Count = 0;
  };

  void Look(const XRayWindow& window) { _window = window; }
  void StopLooking() { _window.reset(); }
  [[nodiscard]] bool Looking() const { return _window.has_value(); }
  [[nodiscard]] const std::shared_ptr<Engine::Sprite>& GetSprite() const { return _sprite; }

  // The part of the rectangle lo..hi that lies inside the convex quad `window` (both in one
  // plane's coordinates; the quad's corners in either winding). Empty when they do not overlap.
  [[nodiscard]] static Polygon ClipRectangle(Engine::Vec2 lo, Engine::Vec2 hi,
                                             const std::array<Engine::Vec2, 4>& window);
  // The window carried onto this film's plane, in the film's local coordinates.
  [[nodiscard]] std::array<Engine::Vec2, 4> WindowOnFilm(const XRayWindow& window) const;

  void BuildGeometry(Engine::WorldBuilder& builder) override;

  static void Describe(Engine::TypeBuilder<XRayFilm>& t);

 private:
  std::shared_ptr<Engine::Sprite> _sprite;
  std::optional<XRayWindow> _window;
};
