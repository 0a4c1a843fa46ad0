#pragma once
// Components: behaviour attached to a SceneObject. The object owns its components.
//
// Lifecycle hooks, per component (the full order, across objects and phases, is written down in
// Lifecycle.h):
//   OnCreate       once, the first time the owner is active in the hierarchy (even when disabled);
//                  injection has already happened.
//   OnActivate     each time the component becomes active and enabled.
//   OnStart        once, at the next update phase after the first activation, before OnUpdate.
//   OnUpdate       every frame while active and enabled.
//   OnPhysicsStep  every fixed physics step while active and enabled.
//   OnLateUpdate   every frame, after tweens, animation and cameras.
//   OnDeactivate   each time it stops being active and enabled (also on destruction).
//   OnDestroy      once, on destruction, if OnCreate ran.
// Per-frame hooks that a type does not override cost nothing after their first call. Never call
// Component's own (empty) hook bodies explicitly: they unsubscribe the component from that phase.
//
// A type may declare `using Requires = std::tuple<A, B>;`: AddComponent adds A and B first when
// the object lacks them.

#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;
class Runtime;

enum class Phase : std::uint8_t { Update = 0, PhysicsStep = 1, LateUpdate = 2 };
inline constexpr int PHASE_COUNT = 3;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  [[nodiscard]] SceneObject& Owner() const { return *_owner; }
  [[nodiscard]] Transform& GetTransform() const;
  // The runtime of the owner's scene: the one way a component reaches its module services, its
  // clock and its random generator, whichever runtime is current. Asking from an object in no
  // scene (a template, an object being built) is a programmer error: hooks never run there.
  [[nodiscard]] Runtime& GetRuntime() const;
  // The same, or null while the owner is in no scene.
  [[nodiscard]] Runtime* FindRuntime() const;
  [[nodiscard]] const std::string& Name() const;

  [[nodiscard]] bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, owner active in the hierarchy, not destroyed.
  [[nodiscard]] bool IsActiveAndEnabled() const { return _activeNow; }
  [[nodiscard]] bool HasStarted() const { return _started; }
  // Increments every time the component stops being active and enabled; frame tasks bound to the
  // component compare it to end themselves.
  [[nodiscard]] std::uint32_t ActivationSerial() const { return _activationSerial; }

  // Lookups on the owner (results are for the current call; keep a Ref to hold on to them).
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

 protected:
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { _phaseUnused[0] = true; }
  virtual void OnPhysicsStep() { _phaseUnused[1] = true; }
  virtual void OnLateUpdate() { _phaseUnused[2] = true; }
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class Lifecycle;

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _started = false;
  bool _activeNow = false;
  bool _destroyHookDone = false;
  bool _phaseUnused[PHASE_COUNT] = {false, false, false};
  std::int32_t _phaseSlot[PHASE_COUNT] = {-1, -1, -1};
  std::uint32_t _activationSerial = 0;
};

}  // namespace Engine

#include "engine/core/SceneObject.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  _owner->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace Engine
