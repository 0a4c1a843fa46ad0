/*
 * Answers cancellation by polling: a query walks from a state up through its parents, and Cancel
 * only sets a flag.
 */
#include "engine/tasks/Cancellation.h"

namespace Engine {

bool Detail::CancelState::IsCancelled() {
  if (Cancelled) return true;
  // BoundToOwner tells a destroyed owner from a source that never had one, as both leave Owner
  // empty. The result is stored, so later queries return at once.
  if (BoundToOwner && !Owner) Cancelled = true;
  for (const auto& parent : Parents) {
    if (Cancelled) break;
    if (parent->IsCancelled()) Cancelled = true;
  }
  return Cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<Detail::CancelState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::initializer_list<CancellationToken> tokens) {
  CancellationTokenSource source;
  // Default tokens have no state and are skipped. Links run one way: cancelling the new source
  // leaves its parents untouched.
  for (const auto& token : tokens)
    if (token._state) source._state->Parents.push_back(token._state);
  return source;
}

CancellationTokenSource CancellationTokenSource::CancelOnDestroy(const Object& owner) {
  CancellationTokenSource source;
  source._state->BoundToOwner = true;
  // The Ref only watches the owner's life; nothing is ever written through it.
  source._state->Owner = Ref<Object>(const_cast<Object*>(&owner));
  return source;
}

void CancellationTokenSource::Cancel() {
  _state->Cancelled = true;
}

}  // namespace Engine
