/*
 * Runs a list of operations in sequence with one cursor and one flag. OnStart prepares them all
 * and starts the first; a completion only sets the flag, and the next OnUpdate moves the cursor
 * on. Empty entries count as completed, so the completed count can still reach the list's length.
 */
#include "game/sandbox/OperationSandbox.h"

#include "engine/authoring/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/di/ProjectContext.h"

Operation* OperationSandbox::Current() const {
  if (_running < 0 || _running >= OperationCount()) return nullptr;
  return _operations[static_cast<std::size_t>(_running)].Get();
}

void OperationSandbox::OnStart() {
  Engine::Transform* spawn = _spawnPoint.Get();
  if (spawn == nullptr) {
    Engine::Log::Error("OperationSandbox '{}' has no spawn point; instruments appear at the sandbox", Name());
    spawn = &GetTransform();
  }
  if (const Engine::Scene* scene = Owner().GetScene()) {
    if (Engine::Di::Container* container = Engine::Di::ProjectContext::SceneContainerOf(*scene))
      _levelNotifier = container->TryResolve<LevelNotifier>(Name());
  }
  for (const auto& ref : _operations)
    if (Operation* operation = ref.Get()) operation->Init(spawn, nullptr);
  // Set before StartNext, so a list that is empty or holds only empty entries counts as finished
  // straight away.
  _prepared = true;
  StartNext();
}

void OperationSandbox::OnUpdate() {
  if (!_startPending) return;
  // Cleared before the start: an operation that completes inside StartOperation sets the flag
  // again, and clearing it afterwards would lose that and stall the list.
  _startPending = false;
  StartNext();
}

// Starts at most one operation. With entries A, empty, B, the call after A completes skips the
// empty one, raising _completed from 1 to 2, and starts B; at the end of the list it does nothing.
void OperationSandbox::StartNext() {
  while (_next < OperationCount()) {
    const int index = _next++;
    Operation* operation = _operations[static_cast<std::size_t>(index)].Get();
    if (operation == nullptr) {
      Engine::Log::Error("OperationSandbox '{}': entry {} names no operation; skipped", Name(), index);
      ++_completed;
      continue;
    }
    _running = index;
    // Subscribed before the start, so a completion raised during StartOperation is heard too.
    operation->onComplete.Add(this, &OperationSandbox::OnOperationCompleted);
    operation->StartOperation();
    if (_levelNotifier) _levelNotifier->OnOperationStarted.Raise(*operation);
    return;
  }
}

void OperationSandbox::OnOperationCompleted(Operation& operation) {
  operation.onComplete.Remove(this, &OperationSandbox::OnOperationCompleted);
  ++_completed;
  _running = -1;
  if (_levelNotifier) _levelNotifier->OnOperationCompleted.Raise(operation);
  // Started next frame: the completing operation is still inside its own completion.
  _startPending = true;
}

// Removes the handler from each operation still alive, so one that outlives the sandbox does not
// call into a destroyed object.
void OperationSandbox::OnDestroy() {
  for (const auto& ref : _operations)
    if (Operation* operation = ref.Get()) operation->onComplete.Remove(this, &OperationSandbox::OnOperationCompleted);
}

void OperationSandbox::Describe(Engine::TypeBuilder<OperationSandbox>& t) {
  t.Field("_operations", &OperationSandbox::_operations).Field("_spawnPoint", &OperationSandbox::_spawnPoint);
}

void RegisterSandboxTypes(Engine::TypeRegistry& registry) {
  registry.Register<OperationSandbox>("OperationSandbox");
}
