/*
 * Keeps a cached world pose behind each local pose. Setters check the input, store the local value
 * and mark the transform and its descendants dirty; the first world read afterwards recomputes,
 * ancestors first. World-space setters convert into the parent's space and go through the local
 * setters. Both walks rely on one invariant: everything below a dirty transform is dirty, so
 * everything above a clean one is clean. Const readers may therefore write the cache.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace Engine {

LifeBlock* Transform::GetLifeBlock() const {
  return _owner->GetLifeBlock();
}

void Transform::MarkDirty() const {
  if (_dirty) return;  // descendants of a dirty transform are dirty already
  _dirty = true;
  if (_owner->ChildCount() == 0) return;
  // From a list, not by recursion: a deep chain must not exhaust the stack. The list is reused.
  thread_local std::vector<const Transform*> pending;
  // Only entries above this mark belong to this call; the loop stops there and leaves the rest
  // alone.
  const std::size_t base = pending.size();
  for (std::size_t i = 0; i < _owner->ChildCount(); ++i) pending.push_back(&_owner->GetChild(i).GetTransform());
  while (pending.size() > base) {
    const Transform* t = pending.back();
    pending.pop_back();
    // A child that is already dirty has a dirty subtree, so its whole branch is skipped.
    if (t->_dirty) continue;
    t->_dirty = true;
    for (std::size_t i = 0; i < t->_owner->ChildCount(); ++i) pending.push_back(&t->_owner->GetChild(i).GetTransform());
  }
}

void Transform::Recompute() const {
  const SceneObject* parent = _owner->Parent();
  if (parent != nullptr && parent->GetTransform()._dirty) {
    // Dirty ancestors are brought up to date top-down from a list, not by recursion, so a deep
    // chain cannot exhaust the stack. The list is reused: no allocation once warm.
    thread_local std::vector<const Transform*> chain;
    const std::size_t base = chain.size();
    // Nearest ancestor goes in first, so popping from the back starts at the top. With root A,
    // child B and this C all dirty, the list is B, A and the work runs A, B, then C.
    for (const SceneObject* p = parent; p != nullptr && p->GetTransform()._dirty; p = p->Parent())
      chain.push_back(&p->GetTransform());
    while (chain.size() > base) {
      const Transform* t = chain.back();
      chain.pop_back();
      t->RecomputeFromCleanParent();
    }
  }
  RecomputeFromCleanParent();
}

// The parent must be clean, or the reads of its pose below would start a nested Recompute. Scale
// applies first, then rotation, then translation: with position (1,0,0), scale 2 and no rotation,
// the local point (1,0,0) lands at (3,0,0).
void Transform::RecomputeFromCleanParent() const {
  Mat4 local =
      glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Mat4(1.0f), _localScale);
  if (const SceneObject* parent = _owner->Parent()) {
    const Transform& pt = parent->GetTransform();
    _world = pt.LocalToWorldMatrix() * local;
    // Rotation is carried beside the matrix because the matrix mixes in scale. Normalising at each
    // level keeps rounding errors from growing down the chain.
    _worldRotation = Math::NormalizeOrIdentity(pt.Rotation() * _localRotation);
  } else {
    _world = local;
    _worldRotation = _localRotation;
  }
  _dirty = false;
  // Several changes between two reads count as one step, because only the recompute increments
  // this.
  ++_worldRevision;
}

const Mat4& Transform::LocalToWorldMatrix() const {
  if (_dirty) Recompute();
  return _world;
}

Mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

void Transform::SetLocalPosition(const Vec3& p) {
  if (!Math::IsFinite(p)) {
    Log::Error("Transform.SetLocalPosition: non-finite position ignored on '{}'", _owner->Name());
    return;
  }
  _localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
  if (!Math::IsFinite(q)) {
    Log::Error("Transform.SetLocalRotation: non-finite rotation ignored on '{}'", _owner->Name());
    return;
  }
  // A root copies this value unchanged into its world rotation, so it has to be normalised here.
  _localRotation = Math::NormalizeOrIdentity(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
  if (!Math::IsFinite(s)) {
    Log::Error("Transform.SetLocalScale: non-finite scale ignored on '{}'", _owner->Name());
    return;
  }
  _localScale = s;
  MarkDirty();
}

void Transform::SetLocalPose(const Vec3& position, const Quat& rotation) {
  // Both parts are checked before either is stored, so a bad rotation cannot leave half a pose
  // behind.
  if (!Math::IsFinite(position) || !Math::IsFinite(rotation)) {
    Log::Error("Transform.SetLocalPose: non-finite pose ignored on '{}'", _owner->Name());
    return;
  }
  _localPosition = position;
  _localRotation = Math::NormalizeOrIdentity(rotation);
  MarkDirty();
}

Vec3 Transform::Position() const {
  return Vec3(LocalToWorldMatrix()[3]);
}

Quat Transform::Rotation() const {
  if (_dirty) Recompute();
  return _worldRotation;
}

void Transform::SetPosition(const Vec3& p) {
  if (!Math::IsFinite(p)) {
    Log::Error("Transform.SetPosition: non-finite position ignored on '{}'", _owner->Name());
    return;
  }
  const SceneObject* parent = _owner->Parent();
  // A parent scaled to zero on an axis has no inverse; SetLocalPosition turns the converted point
  // down if it is not finite.
  SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  if (!Math::IsFinite(q)) {
    Log::Error("Transform.SetRotation: non-finite rotation ignored on '{}'", _owner->Name());
    return;
  }
  const SceneObject* parent = _owner->Parent();
  // World is parent times local, so local is inverse parent times world: under a parent turned 90
  // degrees, a wanted 120 about the same axis is stored as 30.
  SetLocalRotation(parent ? glm::inverse(parent->GetTransform().Rotation()) * q : q);
}

// Either order gives the same pose, since both conversions depend on the parent alone. Each part
// is checked separately, so one can be applied while the other is rejected.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetRotation(q);
  SetPosition(p);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = _localScale;
  for (const SceneObject* o = _owner->Parent(); o != nullptr; o = o->Parent()) s *= o->GetTransform().LocalScale();
  return s;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  Vec3 forward = worldTarget - Position();
  // This compares the squared length, so a target within 1e-6 units counts as the object's own
  // position and gives no direction to face.
  if (!Math::IsFinite(forward) || glm::dot(forward, forward) < 1e-12f) return;
  SetRotation(Math::LookRotation(forward, worldUp));
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
  // TransformDirection leaves scale out, so a Self move of 1 covers one world unit even on an
  // object scaled by 5.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
  Quat r = Math::EulerToQuat(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the World branch multiplies on
    // the left, which turns about the world axes.
    SetLocalRotation(_localRotation * r);
  } else {
    SetRotation(r * Rotation());
  }
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(world, 1.0f));
}

Vec3 Transform::TransformVector(const Vec3& local) const {
  // The w of 0 drops the translation but keeps rotation and scale; TransformPoint uses 1 to
  // include it.
  return Vec3(LocalToWorldMatrix() * Vec4(local, 0.0f));
}

// Scene objects hold the hierarchy; a transform has no links of its own to keep in step.
Transform* Transform::Parent() const {
  SceneObject* p = _owner->Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  _owner->SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const {
  return _owner->ChildCount();
}
Transform& Transform::GetChild(std::size_t index) const {
  return _owner->GetChild(index).GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = _owner->Find(path);
  return o ? &o->GetTransform() : nullptr;
}

Transform& Transform::Root() const {
  return _owner->Root().GetTransform();
}

}  // namespace Engine
