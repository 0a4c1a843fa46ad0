#pragma once
// Cameras: the view of the world. A Camera component looks along its object's +z axis (left-handed
// world, y up) and maps world points to screen pixels with y up over the runtime's screen
// (runtime.Screen), origin at the bottom-left.
//
// Camera::Main() is the camera the world is drawn from: among the active and enabled cameras of
// the current runtime, those tagged "MainCamera" win over untagged ones, then the highest Depth,
// then the one activated first. Null when there is no camera (callers check).
//
// Screen depth is the distance along the camera's forward axis in world units, for perspective and
// orthographic cameras alike. Bad input (non-finite points) is rejected: the queries log an error
// and return a zero point, or a ray along the camera's forward axis from its position.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RenderSystem;

struct Ray {
  Vec3 Origin{0};
  Vec3 Direction{0, 0, 1};  // unit length
  [[nodiscard]] Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

class Camera : public Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  [[nodiscard]] static Camera* Main();

  [[nodiscard]] bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
  // Vertical field of view in degrees, clamped to [1, 179].
  [[nodiscard]] float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);
  // Half the view's height in world units for orthographic cameras; must be > 0.
  [[nodiscard]] float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size);
  // Clip planes in world units: 0 < near < far (rejected otherwise).
  [[nodiscard]] float NearClipPlane() const { return _near; }
  [[nodiscard]] float FarClipPlane() const { return _far; }
  void SetClipPlanes(float nearPlane, float farPlane);
  [[nodiscard]] float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = std::isfinite(depth) ? depth : _depth; }
  Engine::Color BackgroundColor = Color::Hex(0x1d4f4c);

  // Width over height of the screen (1 while the screen has no area).
  [[nodiscard]] float Aspect() const;
  [[nodiscard]] Vec2 ScreenSize() const;

  [[nodiscard]] Mat4 ViewMatrix() const;
  [[nodiscard]] Mat4 ProjectionMatrix() const;
  // World to clip space (depth 0..1 between the near and far planes, w = view depth).
  [[nodiscard]] Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // (pixel x, pixel y, depth). Points behind a perspective camera get a negative depth and
  // mirrored pixel coordinates; check z before using x and y.
  [[nodiscard]] Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The world point at pixel (x, y) and depth z (the inverse of WorldToScreenPoint).
  [[nodiscard]] Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // The ray from the near plane through pixel (x, y).
  [[nodiscard]] Ray ScreenPointToRay(Vec2 pixel) const;
  [[nodiscard]] Ray ScreenPointToRay(const Vec3& pixel) const { return ScreenPointToRay(Vec2(pixel.x, pixel.y)); }

  static void Describe(auto& t) {
    t.Field("_orthographic", &Camera::_orthographic)
        .Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_near", &Camera::_near)
        .Field("_far", &Camera::_far)
        .Field("_depth", &Camera::_depth)
        .Field("BackgroundColor", &Camera::BackgroundColor);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  [[nodiscard]] Vec3 ViewPoint(Vec2 pixel, float depth) const;

  RenderSystem* _system = nullptr;  // the one it registered with while active

  bool _orthographic = false;
  float _fieldOfView = 60;
  float _orthographicSize = 5;
  float _near = 0.3f;
  float _far = 1000;
  float _depth = 0;
};

}  // namespace Engine
