#pragma once
// The container: bindings from a contract type to one instance, resolved on demand (lazily) or
// when the container starts (NonLazy), with fallback to a parent container.
//
//   container.Bind<LevelNotifier>().AsSingle();
//   container.Bind<SceneLoader>().As<ISceneLoader>().AsSingle();        // one instance, two contracts
//   container.Bind<IGameStateMachine>().To<ProjectStateMachine>().AsSingle();
//   container.Bind<LevelShifter>().AsSingle().WithArguments(levels);     // explicit constructor arguments
//   container.Bind<CameraOperationSwitcher>().AsSingle().NonLazy();      // created when the container starts
//   container.Bind<IWindowsManager>().FromInstance(manager);
//
// Every binding is a single instance per container (AsSingle states it). The container owns the
// instances it creates: Disposable ones are disposed in reverse creation order when it ends, and
// all of them are released in reverse creation order when it is destroyed. Instances given with
// FromInstance are shared with their giver and are not disposed. Plain classes are built through
// constructor injection (see Arguments.h); components get their Construct method called by the
// type registry (see ProjectContext.h).
//
// Resolving a contract that neither this container nor a parent binds throws ResolveError, whose
// message names the type and the requester; so does a dependency cycle (with the chain) or a type
// the container cannot construct. A resolved instance lives as long as its container; a child
// container never outlives its parent.

#include "engine/authoring/Resolver.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"
#include "engine/di/Lifetime.h"
#include "engine/di/ResolveError.h"

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class Component;
class TypeRegistry;
}  // namespace Engine

namespace Engine::Di {

class Container;
class Instantiator;
template <class TImpl, class... TContracts>
class Binder;

namespace Detail {

using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>& concrete);

// Views the concrete instance as Contract (pointer adjusted for multiple inheritance).
template <class Impl, class Contract>
std::shared_ptr<void> CastTo(const std::shared_ptr<void>& concrete) {
  return std::static_pointer_cast<Contract>(std::static_pointer_cast<Impl>(concrete));
}

struct Binding {
  struct Contract {
    std::type_index Type;
    Caster Cast;
  };
  enum class Source { New, Instance, Method };

  std::vector<Contract> Contracts;
  std::vector<std::type_index> Refused;  // contracts another binding held (reported once)
  std::type_index Concrete = std::type_index(typeid(void));
  Source From = Source::New;
  bool Eager = false;
  bool Initialized = false;
  std::function<std::shared_ptr<void>(Container&, Arguments&)> Create;
  std::function<std::shared_ptr<void>(Container&)> Method;
  Arguments Args;
  std::shared_ptr<void> Instance;  // as Concrete, once made (or given)
  Initializable* (*AsInitializable)(void* concrete) = nullptr;
  Disposable* (*AsDisposable)(void* concrete) = nullptr;
};

// A pointer that shares no ownership: for handing out the container itself and its services.
template <class T>
std::shared_ptr<T> NonOwning(T* target) {
  return std::shared_ptr<T>(std::shared_ptr<void>(), target);
}

}  // namespace Detail

class Container final : public IResolver {
 public:
  // `parent` (may be null) must outlive this container. `name` appears in error messages.
  explicit Container(Container* parent = nullptr, std::string name = "Project");
  ~Container() override;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  [[nodiscard]] Container* Parent() const { return _parent; }
  [[nodiscard]] const std::string& Name() const { return _name; }

  // Starts a binding under contract T (implemented by T unless To<Impl>() says otherwise). Binding
  // a contract that this container already binds is refused with an error; a parent's binding of
  // the same contract is shadowed.
  template <class T>
  Binder<T, T> Bind();
  // Shorthand for Bind<T>().FromInstance(instance).
  template <class T>
  Binder<T, T> BindInstance(std::shared_ptr<T> instance);

  // The instance bound to T here or in a parent (created on first use); throws ResolveError.
  using IResolver::Resolve;
  // As Resolve, but null when nothing binds T (other errors still throw).
  template <class T>
  [[nodiscard]] std::shared_ptr<T> TryResolve(std::string_view requester = {});
  template <class T>
  [[nodiscard]] bool HasBinding() const {
    return HasBinding(std::type_index(typeid(T)));
  }
  [[nodiscard]] bool HasBinding(std::type_index type) const;

  // A new T (not bound, not owned by the container) built by constructor injection, with `args`
  // taking precedence over bindings. Throws ResolveError.
  template <class T, class... A>
  [[nodiscard]] std::shared_ptr<T> Instantiate(A&&... args);
  template <class T>
  [[nodiscard]] std::shared_ptr<T> InstantiateWith(Arguments& args);

  // Creates the eager (NonLazy) and Initializable single instances in binding order, then calls
  // Initialize on the initializable ones. Calling it again after more bindings handles only the
  // new ones. A failure to create one instance is logged and the others go on.
  void Start();
  // Disposes the Disposable instances this container created, in reverse creation order. Runs once
  // (the destructor runs it when nobody did); resolving afterwards throws.
  void Dispose();
  [[nodiscard]] bool IsStarted() const { return _started; }
  [[nodiscard]] bool IsDisposed() const { return _disposed; }

  // The service that instantiates templates with injection from this container.
  [[nodiscard]] Instantiator& GetInstantiator();

  // The registry that names types and injects components (inherited from the parent; the global
  // one by default).
  [[nodiscard]] const TypeRegistry& Registry() const { return *_registry; }
  void SetRegistry(const TypeRegistry& registry) { _registry = &registry; }

  // A readable name for a type: the registered one, or the demangled compiler name.
  [[nodiscard]] std::string NameOf(std::type_index type) const;

  std::shared_ptr<void> ResolveRaw(std::type_index type, std::string_view requester) override;

  // Components injected ahead of their creation (Injection.h), kept by the root container so each
  // run of the engine has its own. The Ref tells a live entry from a freed component whose
  // address was reused.
  using EarlyInjections = std::unordered_map<const Component*, Ref<Component>>;
  [[nodiscard]] EarlyInjections& EarlyInjected() { return Root()._earlyInjected; }
  // The container of the innermost Instantiator::Within call running under this root, or null.
  [[nodiscard]] Container* InstantiationScope() { return Root()._instantiationScope; }
  // Sets it; returns the previous one (Instantiator's scope guard restores it).
  Container* SetInstantiationScope(Container* scope) { return std::exchange(Root()._instantiationScope, scope); }

 private:
  template <class TImpl, class... TContracts>
  friend class Binder;

  struct IndexEntry {
    std::size_t BindingIndex;
    std::size_t ContractIndex;
  };

  Detail::Binding& AddBinding();
  // Replaces the binding's contracts, refusing (with an error) those another binding holds.
  void SetContracts(Detail::Binding& binding, const std::vector<Detail::Binding::Contract>& contracts);
  void Reindex();
  std::shared_ptr<void> Provide(Detail::Binding& binding, std::string_view requester);
  void CheckUnused(const Arguments& args, std::type_index built) const;

  template <class T>
  std::shared_ptr<T> Construct(Arguments& args);
  template <class T, class... P>
  std::shared_ptr<T> ConstructWith(Arguments& args, Ctor<P...>*);
  template <class P>
  P ArgumentFor(Arguments& args, const std::string& requester);

  Container* _parent;
  std::string _name;
  const TypeRegistry* _registry;
  bool _started = false;
  bool _disposed = false;
  std::vector<std::unique_ptr<Detail::Binding>> _bindings;
  std::unordered_map<std::type_index, IndexEntry> _index;
  std::vector<Detail::Binding*> _created;  // in creation order
  EarlyInjections _earlyInjected;
  // The bindings being built right now, innermost last: a binding met again is a cycle. Kept by
  // the root container, since a chain may pass from a child into its parent.
  struct BuildFrame {
    const Detail::Binding* Binding;
    std::string Name;
  };
  std::vector<BuildFrame> _building;
  std::vector<BuildFrame>& BuildStack() { return Root()._building; }
  Container* _instantiationScope = nullptr;
  Container& Root() {
    Container* root = this;
    while (root->_parent != nullptr) root = root->_parent;
    return *root;
  }
  std::unique_ptr<Instantiator> _instantiator;
};

// The fluent view of one binding, returned by Container::Bind. TImpl is the type the container
// builds; TContracts the types it answers to.
template <class TImpl, class... TContracts>
class Binder {
 public:
  Binder(Container& container, Detail::Binding& binding) : _container(&container), _binding(&binding) { Refresh(); }

  // Builds Impl (which derives from every contract) instead.
  template <class Impl>
  Binder<Impl, TContracts...> To() {
    static_assert((std::is_base_of_v<TContracts, Impl> && ...), "To<Impl>: Impl must derive from every contract");
    return Binder<Impl, TContracts...>(*_container, *_binding);
  }
  // Also answers to I... with the same instance.
  template <class... I>
  Binder<TImpl, TContracts..., I...> As() {
    static_assert((std::is_base_of_v<I, TImpl> && ...), "As<I>: the bound type must derive from every interface");
    return Binder<TImpl, TContracts..., I...>(*_container, *_binding);
  }
  // One instance per container: the only scope there is, stated for the reader.
  Binder& AsSingle() { return *this; }
  // Created when the container starts rather than on first use.
  Binder& NonLazy() {
    _binding->Eager = true;
    return *this;
  }
  // Binds an existing instance (shared with the caller, not disposed by the container). A null
  // instance is refused with an error.
  template <class U>
  Binder<U, TContracts...> FromInstance(std::shared_ptr<U> instance) {
    static_assert((std::is_base_of_v<TContracts, U> && ...),
                  "FromInstance: the instance must derive from every contract");
    Binder<U, TContracts...> next(*_container, *_binding);
    if (!instance) {
      Log::Error("Container '{}': FromInstance of '{}' was given nothing; the binding stays as it was",
                 _container->_name, _container->NameOf(std::type_index(typeid(U))));
      return next;
    }
    _binding->From = Detail::Binding::Source::Instance;
    _binding->Instance = std::move(instance);
    return next;
  }
  // The instance is made by `method` (called once, with this container) and owned like a built one.
  Binder& FromMethod(std::function<std::shared_ptr<TImpl>(Container&)> method) {
    if (!method) {
      Log::Error("Container '{}': FromMethod of '{}' was given no method", _container->_name,
                 _container->NameOf(std::type_index(typeid(TImpl))));
      return *this;
    }
    _binding->From = Detail::Binding::Source::Method;
    _binding->Method = [method = std::move(method)](Container& c) -> std::shared_ptr<void> { return method(c); };
    return *this;
  }
  // Explicit constructor arguments, matched by type before the container is asked (see
  // Arguments.h). Strings given as literals are kept as std::string.
  template <class... A>
  Binder& WithArguments(A&&... args) {
    (AddArgument(std::forward<A>(args)), ...);
    return *this;
  }

 private:
  template <class A>
  void AddArgument(A&& arg) {
    if constexpr (std::is_convertible_v<A, const char*> && !std::is_same_v<std::decay_t<A>, std::nullptr_t>) {
      _binding->Args.Add(std::string(arg));
    } else {
      _binding->Args.Add(std::forward<A>(arg));
    }
  }

  void Refresh() {
    Detail::Binding& b = *_binding;
    b.Concrete = std::type_index(typeid(TImpl));
    b.Create = [](Container& c, Arguments& args) -> std::shared_ptr<void> { return c.Construct<TImpl>(args); };
    if constexpr (std::is_base_of_v<Initializable, TImpl>) {
      b.AsInitializable = [](void* p) -> Initializable* { return static_cast<TImpl*>(p); };
    } else {
      b.AsInitializable = nullptr;
    }
    if constexpr (std::is_base_of_v<Disposable, TImpl>) {
      b.AsDisposable = [](void* p) -> Disposable* { return static_cast<TImpl*>(p); };
    } else {
      b.AsDisposable = nullptr;
    }
    _container->SetContracts(
        b, {Detail::Binding::Contract{std::type_index(typeid(TContracts)), &Detail::CastTo<TImpl, TContracts>}...});
  }

  Container* _container;
  Detail::Binding* _binding;
};

// --- Container templates ---------------------------------------------------------------------

template <class T>
Binder<T, T> Container::Bind() {
  return Binder<T, T>(*this, AddBinding());
}

template <class T>
Binder<T, T> Container::BindInstance(std::shared_ptr<T> instance) {
  Binder<T, T> binder = Bind<T>();
  binder.FromInstance(std::move(instance));
  return binder;
}

template <class T>
std::shared_ptr<T> Container::TryResolve(std::string_view requester) {
  if (!HasBinding<T>() && !std::is_same_v<T, Container> && !std::is_same_v<T, Instantiator>) return nullptr;
  return Resolve<T>(requester);
}

template <class T, class... A>
std::shared_ptr<T> Container::Instantiate(A&&... args) {
  Arguments list;
  (list.Add(std::forward<A>(args)), ...);
  return InstantiateWith<T>(list);
}

template <class T>
std::shared_ptr<T> Container::InstantiateWith(Arguments& args) {
  return Construct<T>(args);
}

template <class T>
std::shared_ptr<T> Container::Construct(Arguments& args) {
  if constexpr (std::is_abstract_v<T>) {
    throw ResolveError(fmt::format("'{}' is abstract: bind it with To<Impl>(), FromInstance or FromMethod",
                                   NameOf(std::type_index(typeid(T)))));
  } else if constexpr (Detail::HasInjectCtor<T>) {
    return ConstructWith<T>(args, static_cast<typename T::Inject*>(nullptr));
  } else if constexpr (std::is_default_constructible_v<T>) {
    CheckUnused(args, std::type_index(typeid(T)));
    return std::make_shared<T>();
  } else {
    throw ResolveError(fmt::format("'{}' has no default constructor and declares no `using Inject = Di::Ctor<...>`",
                                   NameOf(std::type_index(typeid(T)))));
  }
}

template <class T, class... P>
std::shared_ptr<T> Container::ConstructWith(Arguments& args, Ctor<P...>*) {
  const std::string requester = NameOf(std::type_index(typeid(T)));
  args.ResetUse();
  // Braced initialisation evaluates left to right: dependencies are created in parameter order.
  std::tuple<P...> values{ArgumentFor<P>(args, requester)...};
  CheckUnused(args, std::type_index(typeid(T)));
  return std::apply([](auto&&... a) { return std::make_shared<T>(std::forward<decltype(a)>(a)...); },
                    std::move(values));
}

template <class P>
P Container::ArgumentFor(Arguments& args, const std::string& requester) {
  using Raw = std::remove_cvref_t<P>;
  if constexpr (Detail::IsSharedPtr<Raw>::value) {
    using X = std::remove_const_t<typename Detail::IsSharedPtr<Raw>::Element>;
    if (auto* given = args.template Take<std::shared_ptr<X>>()) return *given;
    return Resolve<X>(requester);
  } else if constexpr (std::is_pointer_v<Raw>) {
    using X = std::remove_cv_t<std::remove_pointer_t<Raw>>;
    if (auto* given = args.template Take<X*>()) return *given;
    if (auto* given = args.template Take<std::shared_ptr<X>>()) return given->get();
    return Resolve<X>(requester).get();
  } else if constexpr (std::is_lvalue_reference_v<P>) {
    using X = Raw;
    X* target = nullptr;
    if (auto* value = args.template Take<X>()) {
      target = value;
    } else if (auto* pointer = args.template Take<X*>()) {
      target = *pointer;
    } else if (auto* shared = args.template Take<std::shared_ptr<X>>()) {
      target = shared->get();
    } else {
      target = Resolve<X>(requester).get();
    }
    if (target == nullptr)
      throw ResolveError(
          fmt::format("'{}' resolved to nothing (asked by '{}')", NameOf(std::type_index(typeid(X))), requester));
    return *target;
  } else {
    if (auto* value = args.template Take<Raw>()) return *value;
    throw ResolveError(fmt::format("No argument of type '{}' was given (asked by '{}')",
                                   NameOf(std::type_index(typeid(Raw))), requester));
  }
}

}  // namespace Engine::Di
