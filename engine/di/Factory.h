#pragma once
// Factories: what a class asks for when it must make new objects after it was built.
//
//   Factory<BootstrapState, IGameStateMachine&>      Create(machine) builds a new BootstrapState,
//                                                    `machine` filling the parameter of its type and
//                                                    the container the rest (see Arguments.h).
//   TemplateFactory<GameBootstrapper>                Create() instantiates a template with injection
//                                                    and returns its GameBootstrapper.
//
// A factory is a plain class, bound like any other (usually under a nested type of the product):
//
//   struct BootstrapState::Factory : Di::Factory<BootstrapState, IGameStateMachine&> {
//     using Di::Factory<BootstrapState, IGameStateMachine&>::Factory;
//   };
//   container.Bind<BootstrapState::Factory>().AsSingle();
//   container.Bind<GameBootstrapper::Factory>().AsSingle().WithArguments(bootstrapperTemplate);
//
// Factories build from the container that holds their binding. Objects a Factory makes belong to
// the caller (the container neither keeps nor disposes them).

#include "engine/authoring/Prefab.h"
#include "engine/core/Log.h"
#include "engine/di/Arguments.h"
#include "engine/di/Container.h"
#include "engine/di/Instantiator.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Engine::Di {

template <class T, class... Args>
class Factory {
 public:
  using Inject = Ctor<Container&>;
  explicit Factory(Container& container) : _container(&container) {}
  virtual ~Factory() = default;

  // A new T; reference arguments are passed by reference, the others copied. Throws ResolveError
  // when a dependency is missing.
  [[nodiscard]] std::shared_ptr<T> Create(Args... args) {
    Arguments list;
    (Add<Args>(list, std::forward<Args>(args)), ...);
    return _container->template InstantiateWith<T>(list);
  }

 private:
  template <class A, class V>
  static void Add(Arguments& list, V&& value) {
    if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
      list.AddReference(value);
    } else {
      list.Add(std::decay_t<A>(std::forward<V>(value)));
    }
  }

  Container* _container;
};

template <class T>
class TemplateFactory {
 public:
  using Inject = Ctor<Instantiator&, std::shared_ptr<Prefab>>;
  TemplateFactory(Instantiator& instantiator, std::shared_ptr<Prefab> prefab)
      : _instantiator(&instantiator), _prefab(std::move(prefab)) {}
  virtual ~TemplateFactory() = default;

  // The T of a new instance under `parent` (null: a root of the active scene), injected from the
  // factory's container; null, with the error logged, when there is no template or it lacks a T.
  T* Create(SceneObject* parent = nullptr, const InstantiateOptions& options = {}) {
    if (!_prefab) {
      Log::Error("TemplateFactory<{}>: no template was given",
                 _instantiator->GetContainer().NameOf(std::type_index(typeid(T))));
      return nullptr;
    }
    return _instantiator->template InstantiateComponent<T>(*_prefab, parent, options);
  }
  [[nodiscard]] const std::shared_ptr<Prefab>& Template() const { return _prefab; }

 private:
  Instantiator* _instantiator;
  std::shared_ptr<Prefab> _prefab;
};

}  // namespace Engine::Di
