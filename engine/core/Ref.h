#pragma once
// Weak handles to engine objects (scene objects, components, transforms).
//
// A Ref<T> never owns its target. It is "empty" when it was never pointed at anything (or was
// reset), and "destroyed" when its target was destroyed; Get() returns null in both cases, so no
// dangling pointer is reachable through a Ref after Destroy. Keep Refs across frames; keep raw
// pointers only for the current call.
//
// Lifetime is tracked through a small shared LifeBlock. The engine is single-threaded, so the
// counts are plain integers: do not copy Refs on worker threads.
//
// Identity is the LifeBlock, which every Ref keeps alive: a dead Ref never compares equal to a
// Ref to a new object that happens to sit at the same address (the way generation-checked ids
// tell a reused slot apart).

#include "engine/core/Assert.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Engine {

class LifeBlock {
 public:
  bool Alive = true;
  std::uint32_t Holders = 1;  // the target itself plus every Ref

  void Retain() { ++Holders; }
  void Release() {
    if (--Holders == 0) delete this;
  }
};

// Anything a Ref can point at provides `LifeBlock* GetLifeBlock() const`.
template <class T>
concept Referable = requires(const T* t) {
  { t->GetLifeBlock() } -> std::same_as<LifeBlock*>;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  // From a live target (null gives an empty Ref).
  Ref(T* target) { Assign(target); }   // NOLINT(google-explicit-constructor)
  Ref(T& target) { Assign(&target); }  // NOLINT(google-explicit-constructor)

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    _ptr = other.RawUnchecked();
    _life = other.Block();
    if (_life) _life->Retain();
  }

  Ref(const Ref& other) : _ptr(other._ptr), _life(other._life) {
    if (_life) _life->Retain();
  }
  Ref(Ref&& other) noexcept : _ptr(other._ptr), _life(other._life) {
    other._ptr = nullptr;
    other._life = nullptr;
  }
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      Ref copy(other);
      Swap(copy);
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    Ref moved(std::move(other));
    Swap(moved);
    return *this;
  }
  ~Ref() {
    if (_life) _life->Release();
  }

  // The target while it is alive, otherwise null.
  [[nodiscard]] T* Get() const { return _life != nullptr && _life->Alive ? _ptr : nullptr; }
  // Callers check the Ref (or use Get) first: dereferencing an empty or destroyed Ref is a
  // programming error (asserted; a release build gets null).
  T* operator->() const {
    T* target = Get();
    (void)ENGINE_ASSERT(target != nullptr, "dereferenced {} Ref", IsEmpty() ? "an empty" : "a destroyed");
    return target;
  }
  T& operator*() const { return *operator->(); }

  // True while the target is alive: the usual "is it there" test.
  explicit operator bool() const { return Get() != nullptr; }
  // Never set, or reset: distinct from "set, and the target has been destroyed".
  [[nodiscard]] bool IsEmpty() const { return _ptr == nullptr; }
  [[nodiscard]] bool IsDestroyed() const { return _ptr != nullptr && !(_life && _life->Alive); }

  void Reset() {
    Ref empty;
    Swap(empty);
  }

  // Identity comparison: two Refs are equal when they were pointed at the same target (the same
  // life, and the same object within it: a transform shares its scene object's life). Two empty
  // Refs are equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return _life == other.Block() && static_cast<const void*>(_ptr) == static_cast<const void*>(other.RawUnchecked());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other && other != nullptr; }

  // Dynamic down-cast; empty when the target is not a U.
  template <class U>
  [[nodiscard]] Ref<U> As() const {
    if (T* t = Get()) {
      if (U* u = dynamic_cast<U*>(t)) return Ref<U>(u);
    }
    return {};
  }

  // The pointer as last set, alive or not: for identity only, never dereference.
  [[nodiscard]] T* RawUnchecked() const { return _ptr; }
  [[nodiscard]] LifeBlock* Block() const { return _life; }

 private:
  void Assign(T* target) {
    if (target == nullptr) return;
    _ptr = target;
    _life = target->GetLifeBlock();
    _life->Retain();
  }
  void Swap(Ref& other) noexcept {
    std::swap(_ptr, other._ptr);
    std::swap(_life, other._life);
  }

  T* _ptr = nullptr;
  LifeBlock* _life = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

// Watches the life of an object without pointing at it (event lists use it for handler owners).
// Empty watches never expire.
class LifeWatch {
 public:
  LifeWatch() = default;
  explicit LifeWatch(LifeBlock* life) : _life(life) {
    if (_life) _life->Retain();
  }
  LifeWatch(const LifeWatch& other) : LifeWatch(other._life) {}
  LifeWatch(LifeWatch&& other) noexcept : _life(std::exchange(other._life, nullptr)) {}
  LifeWatch& operator=(LifeWatch other) noexcept {
    std::swap(_life, other._life);
    return *this;
  }
  ~LifeWatch() {
    if (_life) _life->Release();
  }
  // True once the watched object has been destroyed.
  [[nodiscard]] bool Expired() const { return _life != nullptr && !_life->Alive; }

 private:
  LifeBlock* _life = nullptr;
};

}  // namespace Engine
