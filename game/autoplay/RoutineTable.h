#pragma once
// The gesture planner's routines, one per kind of operation, picked by the running operation's
// own type (its most derived class); a type with no entry has no routine.

#include "game/autoplay/OperationRoutine.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Autoplay {

class RoutineTable {
 public:
  RoutineTable();
  ~RoutineTable();
  RoutineTable(const RoutineTable&) = delete;
  RoutineTable& operator=(const RoutineTable&) = delete;

  // The routine that plays `operation`, or null.
  [[nodiscard]] IOperationRoutine* For(const Operation& operation) const;
  // The routine for operations of exactly `type`, or null.
  [[nodiscard]] IOperationRoutine* For(std::type_index type) const;
  // Every routine forgets what it remembered.
  void Reset();

 private:
  struct Entry {
    std::type_index Type;
    IOperationRoutine* Routine;
  };

  // Makes a routine of type R (one instance, whichever types it plays).
  template <class R>
  R& Make() {
    auto routine = std::make_unique<R>();
    R& made = *routine;
    _routines.push_back(std::move(routine));
    return made;
  }
  // Plays operations of exactly type Op with `routine`.
  template <class Op, class R>
  void Add(R& routine) {
    static_assert(std::is_base_of_v<typename R::OperationType, Op>, "the routine plays another kind");
    _entries.push_back({std::type_index(typeid(Op)), &routine});
  }

  std::vector<std::unique_ptr<IOperationRoutine>> _routines;
  std::vector<Entry> _entries;
};

}  // namespace Autoplay
