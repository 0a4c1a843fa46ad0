/*
 * Turns a level template into a live patient, and gives the factor that tightens a level's pars.
 */
#include "game/flow/Levels.h"

#include "engine/authoring/TemplateRefField.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Instantiator.h"

OperationsManager* Levels::Factory::Create(const Engine::TemplateRef<OperationsManager>& levelTemplate) {
  const OperationsManager* prototype = levelTemplate.Get();
  if (prototype == nullptr) {
    Engine::Log::Error("Levels: a level template is missing");
    // Callers must be ready for null: it is returned for a missing template, a failed
    // instantiation and an instance without an OperationsManager.
    return nullptr;
  }
  Engine::SceneObject* clone = _instantiator->Instantiate(prototype->Owner());
  if (clone == nullptr) return nullptr;
  if (auto* manager = clone->GetComponentInChildren<OperationsManager>(true)) return manager;
  Engine::Log::Error("Levels: the instance of '{}' has no OperationsManager", prototype->Name());
  // The instance already exists by now, so returning without destroying it would leave an object
  // nobody holds.
  Engine::SceneObject::Destroy(clone);
  return nullptr;
}

float Levels::ParTighteningFor(int levelNumber, int round) const {
  return Par ? Par->GetValue(levelNumber, static_cast<float>(round)) : 1.0f;
}

void Levels::Describe(Engine::TypeBuilder<Levels>& t) {
  t.Field("Patiens", &Levels::Patiens).Field("Reward", &Levels::Reward).Field("Par", &Levels::Par);
}
