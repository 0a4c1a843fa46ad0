#pragma once
// Injection of components: the registered Construct methods of a component's type and its bases,
// resolved from a container. Failures are logged (naming the component, its object and the
// missing type) and never escape: the component is still created, with what it did receive.
//
// A scene being loaded and a template being instantiated are injected as a whole before any of
// their components is created (InjectTree), so a component's OnCreate may call into a sibling
// that is already wired. Components under an inactive object are injected at their first
// activation instead, from the container of the scene they are in by then.

namespace Engine {
class Component;
class SceneObject;
}  // namespace Engine

namespace Engine::Di {

class Container;

// True when every injection method ran; false (after logging one error) otherwise.
bool InjectComponent(Component& component, Container& container);

// Injects every component of a detached tree that will be created when it is attached (the part
// whose objects are all active), in creation order, and remembers them so their creation does not
// inject them again.
void InjectTree(SceneObject& root, Container& container);
// True (once) when `component` was already injected by InjectTree with `container` or another
// container of the same root (the project container of its runtime).
[[nodiscard]] bool TakeEarlyInjection(Component& component, Container& container);

}  // namespace Engine::Di
