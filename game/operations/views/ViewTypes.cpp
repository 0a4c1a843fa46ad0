// Authored types of the operation views and effects.
#include "engine/authoring/TypeRegistry.h"
#include "game/operations/views/OperationProgressView.h"
#include "game/operations/views/OperationView.h"
#include "game/operations/views/OperationsFX.h"
#include "game/operations/views/OperationsViewManager.h"

// Ties each operation view and effect class to the name string it is registered under; renaming a
// class leaves the string, and data that uses it, unchanged.
void RegisterOperationViewTypes(Engine::TypeRegistry& registry) {
  registry.Register<OperationProgressView>("OperationProgressView");
  registry.Register<OperationView>("OperationView");
  registry.Register<OperationsViewManager>("OperationsViewManager");
  registry.Register<OperationsFX>("OperationsFX");
}
