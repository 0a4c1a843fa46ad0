#pragma once
// Injection of components: the registered Construct methods of a component's type and its bases,
// resolved from a container. Failures are logged (naming the component, its object and the
// missing type) and never escape: the component is still created, with what it did receive.

namespace Engine {
class Component;
}

namespace Engine::Di {

class Container;

// True when every injection method ran; false (after logging one error) otherwise.
bool InjectComponent(Component& component, Container& container);

}  // namespace Engine::Di
