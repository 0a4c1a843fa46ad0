/*
 * Stores bindings, finds them by contract type and builds their instances on demand. Binder steps
 * fill a binding and pass its contracts to SetContracts, which keeps the index current. ResolveRaw
 * searches this container and then its parents, and Provide returns or builds the instance in the
 * container that holds the binding. Constructors ask for their dependencies during the build, so
 * builds nest, and a stack shared through the root exposes cycles. Finished builds are recorded in
 * order, which puts those dependencies first; teardown walks that record backwards.
 */
#include "engine/di/Container.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Instantiator.h"
#include "engine/di/TypeName.h"

#include <algorithm>
#include <exception>

namespace Engine::Di {

namespace {

// Pops its frame on scope exit, also when a constructor throws; a leftover frame would make the
// next request for that binding look like a cycle. Frame is a template parameter because
// Container's BuildFrame is private and cannot be named here.
template <class Frame>
class BuildGuard {
 public:
  BuildGuard(std::vector<Frame>& stack, const Detail::Binding* binding, std::string name) : _stack(stack) {
    _stack.push_back({binding, std::move(name)});
  }
  ~BuildGuard() { _stack.pop_back(); }
  BuildGuard(const BuildGuard&) = delete;
  BuildGuard& operator=(const BuildGuard&) = delete;

 private:
  std::vector<Frame>& _stack;
};

}  // namespace

// The registry pointer is copied now, so a later SetRegistry on the parent does not reach this
// container.
Container::Container(Container* parent, std::string name)
    : _parent(parent), _name(std::move(name)), _registry(parent ? parent->_registry : &TypeRegistry::Global()) {}

Container::~Container() {
  // Disposal runs while every instance still exists, so a Dispose method can still use its
  // dependencies.
  Dispose();
  // Release in reverse creation order, so an instance goes before what it was built from.
  for (auto it = _created.rbegin(); it != _created.rend(); ++it) (*it)->Instance.reset();
  _created.clear();
  while (!_bindings.empty()) _bindings.pop_back();
}

std::string Container::NameOf(std::type_index type) const {
  return TypeName(type, _registry);
}

// Each binding has its own allocation, so the addresses held by Binder and _created survive growth
// of the vector.
Detail::Binding& Container::AddBinding() {
  _bindings.push_back(std::make_unique<Detail::Binding>());
  return *_bindings.back();
}

// Runs again with the full list at each Binder step: Bind<SceneLoader>().As<ISceneLoader>() passes
// SceneLoader first, then both. An index entry that points to this same binding is therefore no
// conflict.
void Container::SetContracts(Detail::Binding& binding, const std::vector<Detail::Binding::Contract>& contracts) {
  std::vector<Detail::Binding::Contract> kept;
  for (const auto& contract : contracts) {
    bool duplicate = false;
    for (const auto& k : kept) duplicate = duplicate || k.Type == contract.Type;
    if (duplicate) continue;
    auto it = _index.find(contract.Type);
    if (it != _index.end() && _bindings[it->second.BindingIndex].get() != &binding) {
      if (std::find(binding.Refused.begin(), binding.Refused.end(), contract.Type) != binding.Refused.end()) continue;
      binding.Refused.push_back(contract.Type);
      Log::Error("Container '{}': '{}' is already bound here; the second binding of it is ignored", _name,
                 NameOf(contract.Type));
      continue;
    }
    kept.push_back(contract);
  }
  binding.Contracts = std::move(kept);
  Reindex();
}

// Entries hold positions, and a contract left out shifts those behind it, so the index is rebuilt
// whole.
void Container::Reindex() {
  _index.clear();
  for (std::size_t b = 0; b < _bindings.size(); ++b) {
    const auto& contracts = _bindings[b]->Contracts;
    for (std::size_t c = 0; c < contracts.size(); ++c) _index.emplace(contracts[c].Type, IndexEntry{b, c});
  }
}

bool Container::HasBinding(std::type_index type) const {
  for (const Container* c = this; c != nullptr; c = c->_parent)
    if (c->_index.count(type) != 0) return true;
  return false;
}

std::shared_ptr<void> Container::ResolveRaw(std::type_index type, std::string_view requester) {
  // These two are answered before any lookup, by the container that was asked, and the pointers do
  // not keep it alive.
  if (type == std::type_index(typeid(Container))) return Detail::NonOwning(this);
  if (type == std::type_index(typeid(Instantiator))) return Detail::NonOwning(&GetInstantiator());
  for (Container* c = this; c != nullptr; c = c->_parent) {
    auto it = c->_index.find(type);
    if (it == c->_index.end()) continue;
    Detail::Binding& binding = *c->_bindings[it->second.BindingIndex];
    // Called on the owner of the binding, so a parent's instance is built with the parent as its
    // container, even when a child asked.
    std::shared_ptr<void> concrete = c->Provide(binding, requester);
    return binding.Contracts[it->second.ContractIndex].Cast(concrete);
  }
  throw ResolveError(fmt::format("No binding for '{}' (asked by '{}')", NameOf(type),
                                 requester.empty() ? std::string_view("?") : requester));
}

std::shared_ptr<void> Container::Provide(Detail::Binding& binding, std::string_view requester) {
  if (binding.Instance) return binding.Instance;
  const std::string name = NameOf(binding.Concrete);
  if (binding.From == Detail::Binding::Source::Instance)
    throw ResolveError(fmt::format("'{}' is bound to no instance (asked by '{}')", name, requester));
  if (_disposed)
    throw ResolveError(
        fmt::format("'{}' asked for after container '{}' ended (asked by '{}')", name, _name, requester));
  std::vector<BuildFrame>& building = BuildStack();
  for (const BuildFrame& frame : building) {
    if (frame.Binding != &binding) continue;
    std::string chain;
    bool inCycle = false;
    // The message starts at the repeated binding: with A, B and C being built and C asking for B,
    // it reads B -> C -> B and leaves A out.
    for (const BuildFrame& f : building) {
      inCycle = inCycle || f.Binding == &binding;
      if (inCycle) chain += f.Name + " -> ";
    }
    chain += name;
    throw ResolveError(fmt::format("Dependency cycle: {} (asked by '{}')", chain, requester));
  }
  BuildGuard<BuildFrame> guard(building, &binding, name);
  std::shared_ptr<void> made =
      binding.From == Detail::Binding::Source::Method ? binding.Method(*this) : binding.Create(*this, binding.Args);
  if (!made) throw ResolveError(fmt::format("The method bound for '{}' made nothing (asked by '{}')", name, requester));
  // Stored only after a successful build, so a failed one leaves the binding empty and a later
  // request tries again.
  binding.Instance = std::move(made);
  _created.push_back(&binding);
  return binding.Instance;
}

// Must run after the parameters took their arguments, since it reads the used flags. Types match
// exactly, so an int given for a float parameter is reported here; construction is not stopped.
void Container::CheckUnused(const Arguments& args, std::type_index built) const {
  for (std::size_t i = 0; i < args.Size(); ++i) {
    if (args.Used(i)) continue;
    Log::Error("Container '{}': an argument of type '{}' matches no constructor parameter of '{}'", _name,
               NameOf(std::type_index(args.At(i).type())), NameOf(built));
  }
}

void Container::Start() {
  if (_disposed) {
    Log::Error("Container '{}': Start after the container ended", _name);
    return;
  }
  _started = true;
  // Index loops: an instance's constructor may not bind more, but stay safe if an installer did.
  for (std::size_t i = 0; i < _bindings.size(); ++i) {
    Detail::Binding& b = *_bindings[i];
    // A binding whose contracts were all refused is skipped, as nothing could resolve its
    // instance.
    if (b.Instance || !(b.Eager || b.AsInitializable != nullptr) || b.Contracts.empty()) continue;
    try {
      Provide(b, _name);
    } catch (const std::exception& e) {
      Log::Error("Container '{}': could not create '{}' at start: {}", _name, NameOf(b.Concrete), e.what());
    }
  }
  // A second pass, so that all creation attempts come before the first Initialize. It also covers
  // instances resolved before Start and those given by FromInstance.
  for (std::size_t i = 0; i < _bindings.size(); ++i) {
    Detail::Binding& b = *_bindings[i];
    if (!b.Instance || b.AsInitializable == nullptr || b.Initialized) continue;
    // Set before the call, so an instance that throws is not initialised again by a later Start.
    b.Initialized = true;
    try {
      b.AsInitializable(b.Instance.get())->Initialize();
    } catch (const std::exception& e) {
      Log::Error("Container '{}': '{}' failed to initialise: {}", _name, NameOf(b.Concrete), e.what());
    }
  }
}

void Container::Dispose() {
  if (_disposed) return;
  // Set first: a nested Dispose returns at once, and Provide refuses new builds, so _created does
  // not grow from them during the walk.
  _disposed = true;
  for (auto it = _created.rbegin(); it != _created.rend(); ++it) {
    Detail::Binding& b = **it;
    if (b.AsDisposable == nullptr || !b.Instance) continue;
    try {
      b.AsDisposable(b.Instance.get())->Dispose();
    } catch (const std::exception& e) {
      Log::Error("Container '{}': '{}' failed to dispose: {}", _name, NameOf(b.Concrete), e.what());
    }
  }
}

Instantiator& Container::GetInstantiator() {
  // Made on first request and kept as long as the container, so the returned reference stays valid
  // until then.
  if (!_instantiator) _instantiator = std::make_unique<Instantiator>(*this);
  return *_instantiator;
}

}  // namespace Engine::Di
