#pragma once
// Math types of the engine: GLM vectors, quaternions and matrices under short names, and Color.
//
// Conventions: the world is left-handed with y up (x right, z forward); Forward of a rotation is
// its +z axis. Angles in the public API are degrees; Euler angles apply z, then x, then y
// (roll, pitch, yaw). Colours are linear RGBA floats in [0, 1].

#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float R = 1, G = 1, B = 1, A = 1;
  bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB (opaque).
  static constexpr Color Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
  }
  [[nodiscard]] Color WithAlpha(float a) const { return {R, G, B, a}; }
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
  }
};

namespace Math {

inline constexpr float DEG_TO_RAD = 0.017453292519943295f;
inline constexpr float RAD_TO_DEG = 57.29577951308232f;

inline const Vec3 FORWARD{0, 0, 1};
inline const Vec3 UP{0, 1, 0};
inline const Vec3 RIGHT{1, 0, 0};

// Rotation from Euler angles in degrees (z, then x, then y).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of EulerToQuat).
Vec3 QuatToEuler(const Quat& q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a
// zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = UP);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : (v - a) / (b - a);
}
inline bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Normalised quaternion, or identity when it cannot be normalised.
Quat NormalizeOrIdentity(const Quat& q);

}  // namespace Math
}  // namespace Engine
