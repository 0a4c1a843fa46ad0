#pragma once
// Lifetime interfaces a bound class may implement. The container detects them from the concrete
// type of a binding; nothing needs to be bound under them.

namespace Engine::Di {

// Initialize() runs once when the container starts (its scene is built, or the project container
// starts), after every eager single instance exists, in binding order.
class Initializable {
 public:
  virtual ~Initializable() = default;
  virtual void Initialize() = 0;
};

// Dispose() runs once when the container ends (its scene ends, or the runtime ends), in reverse
// creation order, for the instances the container created itself (not those given with
// FromInstance: their owner ends them).
class Disposable {
 public:
  virtual ~Disposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace Engine::Di
