/*
 * Runs a level from its first stage to its last. InitLevel prunes the stage lists, initialises the
 * operations and shows stage 0; DoOperation starts one operation and subscribes to its completion.
 * Each completion counts _operationsLeft down and either moves _index on to the next stage or
 * reports the level complete. The item lookups, ratings and par factors only read the stage lists
 * and the completed operations. Construct has to come before InitLevel, because starting a stage
 * and handling a completion use the notifier unchecked.
 */
#include "game/operations/OperationsManager.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/operations/Utils.h"

#include <algorithm>
#include <cmath>

namespace {

// The operation's instrument: its chain's last item (null for a missing operation or chain).
std::shared_ptr<ItemData> LastItemOf(const Operation* operation) {
  const ItemsContainer* container = operation ? operation->Container() : nullptr;
  return container != nullptr && !container->Items().empty() ? container->Items().back() : nullptr;
}

}  // namespace

void OperationsManager::Construct(std::shared_ptr<LevelNotifier> levelNotifier) {
  _levelNotifier = std::move(levelNotifier);
}

void OperationsManager::InitLevel() {
  if (!_levelNotifier) {
    Engine::Log::Error("OperationsManager '{}': InitLevel before Construct; the level cannot start", Name());
    return;
  }
  // Listeners run before the pruning below, so stage lists read from them can still hold entries
  // without an operation, and _index is not yet reset.
  _levelNotifier->OnLevelInit.Raise();
  _previousOperations.clear();
  // Both loops run backwards because erasing shifts only the entries behind the erased one, which
  // are already done. With entries 0, 1, 2 and 1 empty, 2 moves to place 1 and the loop goes on
  // with 0.
  for (int s = static_cast<int>(_batchedStages.size()) - 1; s >= 0; --s) {
    auto& stage = _batchedStages[static_cast<std::size_t>(s)].Stage;
    for (int o = static_cast<int>(stage.size()) - 1; o >= 0; --o) {
      Operation* operation = stage[static_cast<std::size_t>(o)].Get();
      if (operation == nullptr) {
        stage.erase(stage.begin() + o);
        continue;
      }
      operation->Init(_spawnPoint.Get(), this);
      operation->Owner().SetActive(false);
    }
    if (stage.empty()) _batchedStages.erase(_batchedStages.begin() + s);
  }
  _index = 0;
  if (_batchedStages.empty()) {
    // Authoring fault: with no stage there is nothing to start (and nothing to index).
    Engine::Log::Error("OperationsManager '{}': the level has no operations", Name());
    return;
  }
  InitStage(0);
}

// Needs a valid index and does not set _index itself: callers set it first, so that OnStageStart
// listeners see the new stage. The count and the activation also come before the event for that
// reason.
void OperationsManager::InitStage(int index) {
  const auto& stage = _batchedStages[static_cast<std::size_t>(index)].Stage;
  _operationsLeft = static_cast<int>(stage.size());
  for (const auto& ref : stage)
    if (Operation* operation = ref.Get()) operation->Owner().SetActive(true);
  _levelNotifier->OnStageStart.Raise();
}

void OperationsManager::DoOperation(Operation* operation) {
  if (Utils::IsNull(operation)) return;
  operation->StartOperation();
  operation->onComplete.Add(this, &OperationsManager::OnOperationCompleted);
  if (_levelNotifier) _levelNotifier->OnOperationStarted.Raise(*operation);
}

// One pass finds both candidates: a running operation takes the mark at once, while the first
// unfinished one is only remembered. With A done, B waiting and C running, C gets it; if C is not
// running either, B does.
void OperationsManager::NoteWrongMove() {
  Operation* waiting = nullptr;
  for (Operation* operation : Stage()) {
    if (operation == nullptr) continue;
    const bool done = std::any_of(_previousOperations.begin(), _previousOperations.end(),
                                  [operation](const Engine::Ref<Operation>& ref) { return ref.Get() == operation; });
    if (done) continue;
    if (operation->IsLogicRunning()) {
      operation->NoteWrongMove();
      return;
    }
    if (waiting == nullptr) waiting = operation;
  }
  if (waiting != nullptr) waiting->NoteWrongMove();
}

// Operations that no longer exist are left out of both the sum and the count. Ratings of 1.0 and
// 0.5 give 0.75, which StarsFor turns into 2 stars.
float OperationsManager::MeanRating() const {
  float sum = 0;
  int count = 0;
  for (const auto& ref : _previousOperations) {
    if (const Operation* operation = ref.Get()) {
      sum += operation->Rating();
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<float>(count) : 1.0f;
}

float OperationsManager::LevelParScale() const {
  if (std::isfinite(_parScale) && _parScale > 0) return _parScale;
  std::size_t operations = 0;
  for (const BatchedStage& stage : _batchedStages) operations += stage.Stage.size();
  return operations >= BOSS_OPERATIONS ? BOSS_PAR_SCALE : 1.0f;
}

// The two factors multiply: a level of 5 operations without an authored scale has 1.25, and a
// tightening of 0.8 brings it back to 1.0.
float OperationsManager::ParScale() const {
  const float tightening = std::isfinite(_parTightening) && _parTightening > 0 ? _parTightening : 1.0f;
  return LevelParScale() * tightening;
}

int OperationsManager::StarsFor(float meanRating) {
  if (meanRating >= THREE_STARS) return 3;
  if (meanRating >= TWO_STARS) return 2;
  return 1;
}

void OperationsManager::OnOperationCompleted(Operation& operation) {
  operation.onComplete.Remove(this, &OperationsManager::OnOperationCompleted);
  --_operationsLeft;
  // Raised after the countdown but before the operation joins _previousOperations, so a listener
  // that reads MeanRating here does not yet see this one.
  _levelNotifier->OnOperationCompleted.Raise(operation);
  _previousOperations.emplace_back(&operation);
  if (IsStageComplete()) {
    _index = std::clamp(_index + 1, 0, StageCount() - 1);
    // The next stage is started before OnStageComplete is raised, so listeners of that event
    // already find the new stage's index and operation count.
    InitStage(_index);
    _levelNotifier->OnStageComplete.Raise();
  } else if (IsLevelComplete()) {
    _levelNotifier->OnLevelComplete.Raise();
  }
}

// Holds only before the last stage; from there IsLevelComplete takes over. With 3 stages and
// nothing left to do, _index 1 completes a stage and _index 2 the level.
bool OperationsManager::IsStageComplete() const {
  return _operationsLeft <= 0 && _index != StageCount() - 1;
}
bool OperationsManager::IsLevelComplete() const {
  return _operationsLeft == 0 && _index == StageCount() - 1;
}

std::vector<Operation*> OperationsManager::Stage() const {
  std::vector<Operation*> out;
  if (_index < 0 || _index >= StageCount()) return out;
  for (const auto& ref : _batchedStages[static_cast<std::size_t>(_index)].Stage)
    if (Operation* o = ref.Get()) out.push_back(o);
  return out;
}

// Keeps a null for an entry without an instrument, so places match the stage list. Stage() drops
// such entries, so the places in the two results can differ.
std::vector<std::shared_ptr<ItemData>> OperationsManager::StageTargets() const {
  std::vector<std::shared_ptr<ItemData>> out;
  if (_index < 0 || _index >= StageCount()) return out;
  const auto& stage = _batchedStages[static_cast<std::size_t>(_index)].Stage;
  out.reserve(stage.size());
  for (const auto& ref : stage) out.push_back(LastItemOf(ref.Get()));
  return out;
}

// Items are compared by address, not by content. If several chains hold the item, the first in
// stage order wins.
std::pair<const ItemsContainer*, int> OperationsManager::FindItem(const ItemData* item) const {
  for (const auto& stage : _batchedStages) {
    for (const auto& ref : stage.Stage) {
      const Operation* operation = ref.Get();
      const ItemsContainer* container = operation ? operation->Container() : nullptr;
      if (container == nullptr) continue;
      const auto& items = container->Items();
      auto found = std::find_if(items.begin(), items.end(), [item](const auto& i) { return i.get() == item; });
      if (found != items.end()) return {container, static_cast<int>(found - items.begin())};
    }
  }
  return {nullptr, -1};
}

std::shared_ptr<ItemData> OperationsManager::GetNextItem(const ItemData* item) const {
  const ItemsContainer* container = FindItem(item).first;
  return container != nullptr ? container->GetNextItem(item) : nullptr;
}

int OperationsManager::GetItemTier(const ItemData* item) const {
  // The -1 of a failed search becomes 0 here, and place 0 becomes tier 1.
  return FindItem(item).second + 1;
}

int OperationsManager::GetChainLength(const ItemData* item) const {
  const ItemsContainer* container = FindItem(item).first;
  return container != nullptr ? static_cast<int>(container->Items().size()) : 0;
}

std::vector<std::shared_ptr<ItemData>> OperationsManager::GetItemsToMerge() const {
  std::vector<std::shared_ptr<ItemData>> out;
  for (const auto& stage : _batchedStages) {
    for (const auto& ref : stage.Stage) {
      const Operation* operation = ref.Get();
      if (const ItemsContainer* container = operation ? operation->Container() : nullptr) {
        auto items = container->GetItemsToMerge();
        // Nothing is merged or filtered: an item handed out by two chains appears twice.
        out.insert(out.end(), items.begin(), items.end());
      }
    }
  }
  return out;
}

std::vector<std::shared_ptr<ItemData>> OperationsManager::GetTargetItems() const {
  std::vector<std::shared_ptr<ItemData>> out;
  for (const auto& stage : _batchedStages) {
    for (const auto& ref : stage.Stage)
      if (auto item = LastItemOf(ref.Get())) out.push_back(std::move(item));
  }
  return out;
}

// Goes through all stages, not just the current one, so no living operation keeps a handler into
// the destroyed manager.
void OperationsManager::OnDestroy() {
  for (const auto& stage : _batchedStages)
    for (const auto& ref : stage.Stage)
      if (Operation* operation = ref.Get())
        operation->onComplete.Remove(this, &OperationsManager::OnOperationCompleted);
}
