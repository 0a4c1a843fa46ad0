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
  Ref(T* target) { Assign(target); }  // NOLINT(google-explicit-constructor)
  Ref(T& target) { Assign(&target); }  // NOLINT(google-explicit-constructor)

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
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
  // Callers check the Ref (or use Get) first; dereferencing a dead Ref is a programming error.
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // True while the target is alive: the usual "is it there" test.
  explicit operator bool() const { return Get() != nullptr; }
  // Never set, or reset: distinct from "set, and the target has been destroyed".
  [[nodiscard]] bool IsEmpty() const { return _ptr == nullptr; }
  [[nodiscard]] bool IsDestroyed() const { return _ptr != nullptr && !(_life && _life->Alive); }

  void Reset() {
    Ref empty;
    Swap(empty);
  }

  // Identity comparison: two Refs are equal when they were pointed at the same target.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(_ptr) == static_cast<const void*>(other.RawUnchecked());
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

}  // namespace Engine
