// Authored types of the operation views and effects, and the patient's face.
#include "engine/authoring/TypeRegistry.h"
#include "game/operations/views/OperationProgressView.h"
#include "game/operations/views/OperationView.h"
#include "game/operations/views/OperationsFX.h"
#include "game/operations/views/OperationsViewManager.h"
#include "game/operations/views/PatientFace.h"

// The registered names equal the class names. FaceSprites is not a component but is registered as
// well, since it has a Describe of its own and PatientFace describes three fields of that type.
void RegisterOperationViewTypes(Engine::TypeRegistry& registry) {
  registry.Register<OperationProgressView>("OperationProgressView");
  registry.Register<OperationView>("OperationView");
  registry.Register<OperationsViewManager>("OperationsViewManager");
  registry.Register<OperationsFX>("OperationsFX");
  registry.Register<FaceSprites>("FaceSprites");
  registry.Register<PatientFace>("PatientFace");
}
