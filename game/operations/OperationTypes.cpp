// Authored fields of the operation framework.
#include "engine/authoring/TypeRegistry.h"
#include "game/input/UIInput.h"
#include "game/operations/BatchedStage.h"
#include "game/operations/Instrument.h"
#include "game/operations/ItemData.h"
#include "game/operations/ItemsContainer.h"
#include "game/operations/Operation.h"
#include "game/operations/OperationPlacement.h"
#include "game/operations/OperationsManager.h"

// The quoted name is the authored one and differs from the member's, so renaming _icon must leave
// the string alone.
void ItemData::Describe(Engine::TypeBuilder<ItemData>& t) {
  t.Field("Icon", &ItemData::_icon);
}

// Lists only what this class adds; Icon is described by ItemData, named as the base at
// registration.
void InstrumentData::Describe(Engine::TypeBuilder<InstrumentData>& t) {
  t.Field("DisabledIcon", &InstrumentData::DisabledIcon).Field("Item", &InstrumentData::_item);
}

void ItemsContainer::Describe(Engine::TypeBuilder<ItemsContainer>& t) {
  t.Field("_items", &ItemsContainer::_items);
}

// All three may be left unauthored: OnCreate looks for an empty container on the same object, and
// the other two have defaults in the class.
void Operation::Describe(Engine::TypeBuilder<Operation>& t) {
  t.Field("_container", &Operation::_container)
      .Field("_instrumentMoveSpeed", &Operation::_instrumentMoveSpeed)
      .Field("_parSeconds", &Operation::_parSeconds);
}

// Optional: with no pivot, PlacementTransform returns the object's own transform.
void OperationPlacement::Describe(Engine::TypeBuilder<OperationPlacement>& t) {
  t.Field("_pivot", &OperationPlacement::_pivot);
}

void BatchedStage::Describe(Engine::TypeBuilder<BatchedStage>& t) {
  t.Field("Stage", &BatchedStage::Stage);
}

void OperationsManager::Describe(Engine::TypeBuilder<OperationsManager>& t) {
  t.Field("_spawnPoint", &OperationsManager::_spawnPoint)
      .Field("_batchedStages", &OperationsManager::_batchedStages)
      .Field("_parScale", &OperationsManager::_parScale);
  t.Inject(&OperationsManager::Construct);
}

void UIInput::Describe(Engine::TypeBuilder<UIInput>& t) {
  t.Field("_sensitivity", &UIInput::_sensitivity);
}

// Makes the framework's types known by name. ItemData is registered before InstrumentData, which
// refers to it as its base.
void RegisterOperationTypes(Engine::TypeRegistry& registry) {
  registry.Register<ItemData>("ItemData");
  registry.Register<InstrumentData>("InstrumentData").Base<ItemData>();
  registry.Register<ItemsContainer>("ItemsContainer");
  registry.Register<Instrument>("Instrument");
  // Operation has pure virtual methods, so it cannot be created itself; its entry carries the
  // fields shared by the kinds.
  registry.Register<Operation>("Operation");
  registry.Register<OperationPlacement>("OperationPlacement");
  registry.Register<BatchedStage>("BatchedStage");
  registry.Register<OperationsManager>("OperationsManager");
  registry.Register<UIInput>("UIInput");
}
