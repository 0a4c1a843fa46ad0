/*
 * Converts between world space and screen pixels for a left-handed view with depth 0..1, and
 * registers the camera with the render system while it is active. The matrices serve drawing,
 * while the point and ray queries work directly from the transform, field of view and screen size.
 * Both routes depend on the same half-height rule, so a change to one projection must be made in
 * the other too. The setters log and keep the old value when given unusable input.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {

Camera* Camera::Main() {
  if (!Runtime::HasCurrent()) return nullptr;
  RenderSystem* system = Runtime::Current().FindService<RenderSystem>();
  return system ? system->MainCamera() : nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::Error("Camera::SetFieldOfView: not finite");
    return;
  }
  _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetOrthographicSize(float size) {
  if (!std::isfinite(size) || size <= 0) {
    Log::Error("Camera::SetOrthographicSize: {} is not a positive size", size);
    return;
  }
  _orthographicSize = size;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  if (!std::isfinite(nearPlane) || !std::isfinite(farPlane) || nearPlane <= 0 || farPlane <= nearPlane) {
    Log::Error("Camera::SetClipPlanes: need 0 < near < far, got {} and {}", nearPlane, farPlane);
    return;
  }
  _near = nearPlane;
  _far = farPlane;
}

Vec2 Camera::ScreenSize() const {
  const Runtime* runtime = FindRuntime();
  if (runtime == nullptr) return {540, 960};
  const auto& s = runtime->Screen;
  return {static_cast<float>(s.Width), static_cast<float>(s.Height)};
}

float Camera::Aspect() const {
  Vec2 s = ScreenSize();
  return (s.x > 0 && s.y > 0) ? s.x / s.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale is left out on purpose: scaling the camera's object must not stretch or shrink the view.
  Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  float aspect = Aspect();
  if (_orthographic) {
    // The size is half the height, so size 5 on a 540 x 960 screen spans -5..5 vertically and
    // about -2.81..2.81 horizontally.
    float h = _orthographicSize, w = h * aspect;
    return glm::orthoLH_ZO(-w, w, -h, h, _near, _far);
  }
  return glm::perspectiveLH_ZO(_fieldOfView * Math::DEG_TO_RAD, aspect, _near, _far);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  if (!Math::IsFinite(world)) {
    Log::Error("Camera::WorldToScreenPoint: point is not finite");
    return Vec3(0);
  }
  const Transform& t = GetTransform();
  // Undoes the translation first and then the rotation, which leaves z as the depth along the
  // forward axis.
  Vec3 view = glm::inverse(t.Rotation()) * (world - t.Position());
  Vec2 size = ScreenSize();
  // Half the visible height at the point's depth: with a 60 degree field of view and z = 10 it is
  // tan(30°) * 10, about 5.77. A negative z makes it negative, which mirrors x and y.
  float halfH = _orthographic ? _orthographicSize : std::tan(_fieldOfView * 0.5f * Math::DEG_TO_RAD) * view.z;
  float halfW = halfH * Aspect();
  // A point in the camera's own plane has no perspective projection; the screen centre stands in
  // and avoids dividing by zero.
  if (halfH == 0) return {size.x * 0.5f, size.y * 0.5f, view.z};
  Vec2 ndc(view.x / halfW, view.y / halfH);
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

Vec3 Camera::ViewPoint(Vec2 pixel, float depth) const {
  Vec2 size = ScreenSize();
  // Maps pixels to -1..1: x = 405 on a 540 wide screen gives 0.75 * 2 - 1 = 0.5. A screen without
  // width or height maps to the centre.
  Vec2 ndc(size.x > 0 ? pixel.x / size.x * 2 - 1 : 0, size.y > 0 ? pixel.y / size.y * 2 - 1 : 0);
  float halfH = _orthographic ? _orthographicSize : std::tan(_fieldOfView * 0.5f * Math::DEG_TO_RAD) * depth;
  return {ndc.x * halfH * Aspect(), ndc.y * halfH, depth};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  if (!Math::IsFinite(screen)) {
    Log::Error("Camera::ScreenToWorldPoint: point is not finite");
    return Vec3(0);
  }
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * ViewPoint({screen.x, screen.y}, screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  const Transform& t = GetTransform();
  if (!Math::IsFinite(pixel)) {
    Log::Error("Camera::ScreenPointToRay: point is not finite");
    return {t.Position(), t.Forward()};
  }
  Vec3 nearView = ViewPoint(pixel, _near);
  // In perspective the eye is the view-space origin, so the near-plane point is also the
  // direction. Orthographic rays are parallel and differ only in origin.
  Vec3 dirView = _orthographic ? Vec3(0, 0, 1) : glm::normalize(nearView);
  return {t.Position() + t.Rotation() * nearView, glm::normalize(t.Rotation() * dirView)};
}

void Camera::OnActivate() {
  _system = &GetRuntime().Service<RenderSystem>();
  _system->AddCamera(*this);
}

void Camera::OnDeactivate() {
  if (_system != nullptr) _system->RemoveCamera(*this);
  _system = nullptr;
}

}  // namespace Engine
