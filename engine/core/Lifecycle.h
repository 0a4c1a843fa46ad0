#pragma once
// The one written-down order of lifecycle hooks (tests/engine/core checks it as a table).
//
// Becoming active (an object attached to a loaded scene, SetActive(true), a component added or
// enabled): first every object of the affected subtree gets its new active-in-hierarchy state,
// parents before children; then, in the same pre-order (an object's components in the order they
// were added, then its children in order), each component runs
//     [injection] OnCreate (the first time only, even when the component is disabled)
//     OnActivate          (when enabled)
// so one component's OnCreate and OnActivate are adjacent. OnStart runs at the start of the next
// update phase, in activation order, once, before the component's first OnUpdate; a component
// that becomes active after the update phase of a frame starts in the next frame and gets no
// OnLateUpdate before that.
//
// Per frame: OnPhysicsStep (per fixed step), OnUpdate, OnLateUpdate, each over the active,
// enabled, started components in activation order. Components activated during a phase join from
// the next one.
//
// Becoming inactive (SetActive(false), disabling, moving under an inactive parent): pre-order,
// OnDeactivate of each component that was active.
//
// Destroy: the subtree and its components are marked destroyed at once (Refs read null), then
// OnDeactivate runs pre-order for the components that were active, then OnDestroy pre-order for
// the components whose OnCreate ran. Memory is freed at the end of the frame.
//
// Hooks may create, destroy, activate or re-parent anything, including the object being
// processed: traversals work over snapshots, and each step re-checks the current state, so a
// hook's change is applied by the nested call it makes and never undone by the outer one.

#include <cstddef>

namespace Engine {

class SceneObject;
class Component;
class Runtime;

class Lifecycle {
 public:
  // Brings the active-in-hierarchy state of `root`'s subtree, and its components' hooks, in line
  // with the hierarchy.
  static void Refresh(SceneObject& root);
  // Refresh over several roots at once: every flag first, then every hook, so that objects of a
  // freshly loaded scene see each other as active during their creation.
  static void RefreshAll(SceneObject* const* roots, std::size_t count);
  // Brings one component's state in line with its owner and enabled flag.
  static void RefreshComponent(Component& component);
  // Marks the subtree destroyed and runs its teardown hooks; memory is freed later by the runtime.
  static void DestroyTree(SceneObject& root);
  static void DestroyComponent(Component& component);

 private:
  static Runtime* RuntimeOf(const SceneObject& object);
  static void Activate(Runtime* runtime, Component& component);
  // Leaves the frame lists of the runtime the component was activated in (its object may have
  // left that runtime's scene since).
  static void Deactivate(Component& component);
};

}  // namespace Engine
