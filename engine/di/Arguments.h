#pragma once
// Constructor injection: how a plain class declares its constructor parameters, and the explicit
// arguments (WithArguments, factory arguments) that take precedence over the container.
//
//   class LevelShifter {
//    public:
//     using Inject = Engine::Di::Ctor<std::shared_ptr<Levels>, LevelsFactory&>;
//     LevelShifter(std::shared_ptr<Levels> levels, LevelsFactory& factory);
//   };
//
// Each parameter is filled, in order, from the first unused explicit argument that fits, else from
// the container:
//   std::shared_ptr<X>   an argument held as shared_ptr<X>, else the container's X
//   X& / const X&        an argument held as X, X* or shared_ptr<X>, else the container's X
//   X*                   an argument held as X* or shared_ptr<X>, else the container's X
//   X (by value)         an argument held as X; there is no fallback (a ResolveError otherwise)
// A class without `Inject` is default-constructed. The container itself (`Container&`) and its
// `Instantiator&` can always be asked for.

#include <any>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine::Di {

template <class... Params>
struct Ctor {};

namespace Detail {
template <class T>
concept HasInjectCtor = requires {
  typename T::Inject;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
}  // namespace Detail

// Explicit arguments for one construction. Values are copied in; a reference given to a factory
// is held by address for the duration of the call.
class Arguments {
 public:
  Arguments() = default;

  template <class A>
  void Add(A&& value) {
    _values.emplace_back(std::forward<A>(value));
    _used.push_back(false);
  }
  // Stores a reference (the caller keeps the object alive while the construction runs).
  template <class X>
  void AddReference(X& value) {
    _values.emplace_back(const_cast<std::remove_const_t<X>*>(std::addressof(value)));
    _used.push_back(false);
  }

  [[nodiscard]] bool Empty() const { return _values.empty(); }
  [[nodiscard]] std::size_t Size() const { return _values.size(); }
  [[nodiscard]] const std::any& At(std::size_t i) const { return _values[i]; }
  [[nodiscard]] bool Used(std::size_t i) const { return _used[i]; }
  void ResetUse() {
    for (std::size_t i = 0; i < _used.size(); ++i) _used[i] = false;
  }

  // The first unused argument held exactly as H, marked used; null when there is none.
  template <class H>
  H* Take() {
    for (std::size_t i = 0; i < _values.size(); ++i) {
      if (_used[i]) continue;
      if (H* h = std::any_cast<H>(&_values[i])) {
        _used[i] = true;
        return h;
      }
    }
    return nullptr;
  }

 private:
  std::vector<std::any> _values;
  std::vector<bool> _used;
};

}  // namespace Engine::Di
