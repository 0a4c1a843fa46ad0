#pragma once
// Class-level events whose handlers live in a runtime.
//
// A game type that wants an event every instance raises and any listener hears without a
// reference to the instance declares a static RuntimeEvent:
//
//   struct PointerDownEvent;  // a tag naming the event
//   class Surface : public Engine::Component {
//    public:
//     static inline Engine::RuntimeEvent<PointerDownEvent> onPointerDown;
//   };
//
// The static member holds nothing: the handler list is a service of the runtime, so every runtime
// starts with none and a handler added in one run never hears another. `Of(runtime)` is the list
// of a given runtime (components use their own, GetRuntime()); the other members act on the
// current runtime's list, the facade the game's scripts read.

#include "engine/core/Callback.h"
#include "engine/core/Runtime.h"

#include <cstddef>
#include <utility>

namespace Engine {

template <class Tag, class... Args>
class RuntimeEvent {
 public:
  using Event = Callback<Args...>;

  [[nodiscard]] static Event& Of(Runtime& runtime) { return runtime.Service<Slot>().Value; }
  [[nodiscard]] static Event& Current() { return Of(Runtime::Current()); }

  template <class... A>
  HandlerId Add(A&&... handler) const {
    return Current().Add(std::forward<A>(handler)...);
  }
  template <class... A>
  bool Remove(A&&... handler) const {
    return Current().Remove(std::forward<A>(handler)...);
  }
  void RemoveAllOf(const void* owner) const { Current().RemoveAllOf(owner); }
  void Raise(Args... args) const { Current().Raise(std::forward<Args>(args)...); }
  [[nodiscard]] std::size_t Count() const { return Current().Count(); }
  void Reset() const { Current().Reset(); }

 private:
  struct Slot {
    Event Value;
  };
};

}  // namespace Engine
