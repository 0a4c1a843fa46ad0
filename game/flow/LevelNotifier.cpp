/*
 * Reads and replaces the operations manager of the current level, held as a Ref.
 */
#include "game/flow/LevelNotifier.h"

#include "game/operations/OperationsManager.h"

OperationsManager* LevelNotifier::Manager() const {
  return _manager.Get();
}
void LevelNotifier::SetManager(OperationsManager* manager) {
  _manager = Engine::Ref<OperationsManager>(manager);
}
