#pragma once
// The pose of a scene object: local position, rotation and scale relative to the parent, and the
// world pose derived from them (cached, recomputed when an ancestor changes). A Transform is part
// of its SceneObject and shares its lifetime; Ref<Transform> works like a Ref to the object.
// Setters reject non-finite input (logged once per call) and keep the previous pose.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Engine {

class SceneObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] SceneObject& Owner() const { return *_owner; }
  [[nodiscard]] LifeBlock* GetLifeBlock() const;

  // Local pose (relative to the parent).
  [[nodiscard]] Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vec3& p);
  [[nodiscard]] Quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quat& q);
  [[nodiscard]] Vec3 LocalEulerAngles() const { return Math::QuatToEuler(_localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::EulerToQuat(degrees)); }
  [[nodiscard]] Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(const Vec3& s);
  // Sets position and rotation in one go (one dirty propagation).
  void SetLocalPose(const Vec3& position, const Quat& rotation);

  // World pose.
  [[nodiscard]] Vec3 Position() const;
  void SetPosition(const Vec3& p);
  [[nodiscard]] Quat Rotation() const;
  void SetRotation(const Quat& q);
  [[nodiscard]] Vec3 EulerAngles() const { return Math::QuatToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Math::EulerToQuat(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  // World scale as far as a scale vector can express it (exact without skewing rotations).
  [[nodiscard]] Vec3 LossyScale() const;

  [[nodiscard]] Vec3 Forward() const { return Rotation() * Math::FORWARD; }
  [[nodiscard]] Vec3 Right() const { return Rotation() * Math::RIGHT; }
  [[nodiscard]] Vec3 Up() const { return Rotation() * Math::UP; }

  // Turns the forward axis towards a world point, keeping up as close to `worldUp` as possible.
  // A target at the object's own position leaves the rotation unchanged.
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Math::UP);
  void LookAt(const Transform& target, const Vec3& worldUp = Math::UP) { LookAt(target.Position(), worldUp); }
  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);

  [[nodiscard]] const Mat4& LocalToWorldMatrix() const;
  // Changes whenever the world matrix is recomputed after a change of this transform or of an
  // ancestor: a cheap "did it move" test for caches built from the world pose.
  [[nodiscard]] std::uint64_t WorldRevision() const {
    if (_dirty) Recompute();
    return _worldRevision;
  }
  [[nodiscard]] Mat4 WorldToLocalMatrix() const;
  [[nodiscard]] Vec3 TransformPoint(const Vec3& local) const;
  [[nodiscard]] Vec3 InverseTransformPoint(const Vec3& world) const;
  [[nodiscard]] Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  [[nodiscard]] Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
  [[nodiscard]] Vec3 TransformVector(const Vec3& local) const;

  // Hierarchy, forwarded to the owning object.
  [[nodiscard]] Transform* Parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] std::size_t ChildCount() const;
  [[nodiscard]] Transform& GetChild(std::size_t index) const;
  // Descendant by a path of names separated by '/', or null.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] Transform& Root() const;

 private:
  friend class SceneObject;
  friend class Scene;
  void MarkDirty() const;
  void Recompute() const;
  void RecomputeFromCleanParent() const;

  SceneObject* _owner;
  Vec3 _localPosition{0, 0, 0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1, 1, 1};
  mutable Mat4 _world{1.0f};
  mutable Quat _worldRotation{1, 0, 0, 0};
  mutable bool _dirty = true;
  mutable std::uint64_t _worldRevision = 0;
};

}  // namespace Engine
