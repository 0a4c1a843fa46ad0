#pragma once
// Callback lists: the engine's and the game's events.
//
// A list belongs to one instance (or to one class, as a static member); it starts out holding a
// do-nothing handler, so raising it never needs an emptiness test. Handlers run in the order they
// were added. A raise works over a snapshot: a handler added during a raise is not called by that
// raise, and a handler removed during a raise is not called after its removal (handlers routinely
// unsubscribe themselves or others from inside a raise). Raises may nest.
//
// Handlers are identified either by the HandlerId that Add returns, or, for member functions, by
// the (object, member function) pair, so that `Remove(this, &T::Handle)` undoes
// `Add(this, &T::Handle)` as it reads. Removing an absent handler is a no-op.
//
// A member handler whose owner is an engine object (a component, a scene object: anything a Ref
// can point at) is dropped once that owner is destroyed, so a component that forgets to
// unsubscribe from a longer-lived event never leaves a dangling handler behind. Other owners must
// remove their handlers themselves before they go.

#include "engine/core/Ref.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

struct HandlerId {
  std::uint64_t Value = 0;
  [[nodiscard]] bool IsValid() const { return Value != 0; }
  bool operator==(const HandlerId&) const = default;
};

template <class... Args>
class Callback {
 public:
  using Function = std::function<void(Args...)>;

  Callback() { Reset(); }
  // Copying an event would share subscribers by accident; an instance gets its own list.
  Callback(const Callback&) : Callback() {}
  Callback& operator=(const Callback&) { return *this; }

  // Adds a handler at the end; returns its id for removal.
  HandlerId Add(Function fn) {
    Entry& e = _entries.emplace_back();
    e.Id = ++_nextId;
    e.Fn = std::move(fn);
    return {e.Id};
  }

  // Adds a member function of `owner`, identified by (owner, method) for Remove.
  template <class T, class M>
  HandlerId Add(T* owner, M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    HandlerId id = Add([owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); });
    Entry& e = _entries.back();
    e.Owner = owner;
    e.Key = MakeKey(method);
    if constexpr (Referable<T>) {
      if (owner != nullptr) e.OwnerLife = LifeWatch(owner->GetLifeBlock());
    }
    return id;
  }

  // Removes the handler with this id; returns whether it was present.
  bool Remove(HandlerId id) {
    for (auto& e : _entries) {
      if (!e.Removed && e.Id == id.Value && id.Value != 0) {
        MarkRemoved(e);
        return true;
      }
    }
    return false;
  }

  // Removes the first live handler added as Add(owner, method). Handlers left by a destroyed
  // owner at the same address are dropped on the way and never count as the one removed.
  template <class T, class M>
  bool Remove(T* owner, M method) {
    MethodKey key = MakeKey(method);
    bool removed = false;
    for (auto& e : _entries) {
      if (e.Removed || e.Owner != static_cast<const void*>(owner) || !(e.Key == key)) continue;
      bool stale = e.OwnerLife.Expired();
      MarkRemovedDeferred(e);
      if (!stale) {
        removed = true;
        break;
      }
    }
    CompactUnlessRaising();
    return removed;
  }

  // Removes every member-function handler of `owner`.
  void RemoveAllOf(const void* owner) {
    if (owner == nullptr) return;
    for (auto& e : _entries)
      if (!e.Removed && e.Owner == owner) MarkRemovedDeferred(e);
    CompactUnlessRaising();
  }

  void Raise(Args... args) {
    std::size_t count = _entries.size();
    ++_raising;
    // A deque keeps element addresses stable while handlers add more.
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = _entries[i];
      if (e.Removed) continue;
      if (e.OwnerLife.Expired()) {
        MarkRemoved(e);
        continue;
      }
      e.Fn(args...);
    }
    if (--_raising == 0 && _dirty) Compact();
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

  // Live handlers, the do-nothing one included (handlers of destroyed owners do not count).
  [[nodiscard]] std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e.Removed || e.OwnerLife.Expired() ? 0 : 1;
    return n;
  }

  // Back to the initial state: only the do-nothing handler (used by tests for class-level events).
  void Reset() {
    if (_raising > 0) {
      for (auto& e : _entries) MarkRemoved(e);
    } else {
      _entries.clear();
    }
    Entry& e = _entries.emplace_back();
    e.Id = ++_nextId;
    e.Fn = [](Args...) {};
  }

 private:
  struct MethodKey {
    unsigned char Bytes[16] = {};
    bool operator==(const MethodKey& o) const { return std::memcmp(Bytes, o.Bytes, sizeof Bytes) == 0; }
  };
  struct Entry {
    std::uint64_t Id = 0;
    const void* Owner = nullptr;
    MethodKey Key;
    LifeWatch OwnerLife;
    Function Fn;
    bool Removed = false;
  };

  template <class M>
  static MethodKey MakeKey(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey::Bytes));
    MethodKey key;
    std::memcpy(key.Bytes, &method, sizeof(M));
    return key;
  }

  void MarkRemoved(Entry& e) {
    MarkRemovedDeferred(e);
    CompactUnlessRaising();
  }
  // For loops over the entries: compacting would move them under the loop.
  void MarkRemovedDeferred(Entry& e) {
    e.Removed = true;
    _dirty = true;
  }
  void CompactUnlessRaising() {
    if (_raising == 0 && _dirty) Compact();
  }

  void Compact() {
    _dirty = false;
    std::erase_if(_entries, [](const Entry& e) { return e.Removed; });
  }

  std::deque<Entry> _entries;
  std::uint64_t _nextId = 0;
  int _raising = 0;
  bool _dirty = false;
};

}  // namespace Engine
