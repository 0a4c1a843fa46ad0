#pragma once
// Cooperative cancellation. A CancellationTokenSource is a shared handle: copies refer to the same
// source, and every token taken from it reads cancelled once any copy calls Cancel. Tokens are
// polled (by the task scheduler once per frame, or by game code), never pushed, so cancelling
// runs no code of its own.
//
// A default token can never be cancelled. A linked source is cancelled when it is cancelled
// itself or when any of the tokens it was linked to is. A source made with CancelOnDestroy reads
// cancelled from the moment its owner is destroyed.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <exception>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Engine {

// Thrown inside a task by a wait whose token was cancelled. A task that ends with it ends quietly.
class OperationCanceled : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "the operation was canceled"; }
};

namespace Detail {
struct CancelState {
  bool Cancelled = false;
  bool BoundToOwner = false;
  Ref<Object> Owner;
  std::vector<std::shared_ptr<CancelState>> Parents;
  [[nodiscard]] bool IsCancelled();
};
}  // namespace Detail

class CancellationToken {
 public:
  // A token that is never cancelled.
  CancellationToken() = default;
  [[nodiscard]] static CancellationToken None() { return {}; }

  [[nodiscard]] bool IsCancellationRequested() const { return _state != nullptr && _state->IsCancelled(); }
  // False for the never-cancelled token.
  [[nodiscard]] bool CanBeCanceled() const { return _state != nullptr; }
  // Throws OperationCanceled when cancellation was requested.
  void ThrowIfCancellationRequested() const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<Detail::CancelState> state) : _state(std::move(state)) {}
  std::shared_ptr<Detail::CancelState> _state;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();

  // A source that is also cancelled when any of `tokens` is.
  [[nodiscard]] static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> tokens);
  // A source that reads cancelled once `owner` (a scene object or component) is destroyed.
  [[nodiscard]] static CancellationTokenSource CancelOnDestroy(const Object& owner);

  // Idempotent; tokens already handed out read cancelled from now on.
  void Cancel();
  [[nodiscard]] CancellationToken Token() const { return CancellationToken(_state); }
  [[nodiscard]] bool IsCancellationRequested() const { return _state->IsCancelled(); }

 private:
  std::shared_ptr<Detail::CancelState> _state;
};

}  // namespace Engine
