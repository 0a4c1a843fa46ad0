#pragma once
// One level: one patient and the operations to perform on it, grouped in stages. The operations
// of a stage are offered together; when all of them completed, the next stage begins; after the
// last stage the level is complete. Everything is reported through the LevelNotifier: the target
// handler learns from its OnLevelInit and OnStageStart which buttons to make and to show.
//
// Entries of the stage lists that refer to no operation are dropped at InitLevel, and stages left
// empty are removed, so gaps in authored levels do not stall them.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/BatchedStage.h"
#include "game/operations/Operation.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class OperationsManager : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier);

  // Prepares the level: OnLevelInit raised, operations initialised and hidden, stage 0 started.
  void InitLevel();
  // Starts the operation the player delivered the instrument for (nothing for none).
  void DoOperation(Operation* operation);

  // What two copies of `item` merge into, searched stage by stage (none when no chain has it).
  [[nodiscard]] std::shared_ptr<ItemData> GetNextItem(const ItemData* item) const;
  // The place of `item` in its merge chain, 1 for the first item; 0 when no operation of the
  // level holds it.
  [[nodiscard]] int GetItemTier(const ItemData* item) const;
  // How many items the merge chain holding `item` has; 0 when no operation of the level holds it.
  [[nodiscard]] int GetChainLength(const ItemData* item) const;
  // The first-tier items the inventory hands out for the whole level.
  [[nodiscard]] std::vector<std::shared_ptr<ItemData>> GetItemsToMerge() const;
  // The instrument of every operation of the level.
  [[nodiscard]] std::vector<std::shared_ptr<ItemData>> GetTargetItems() const;

  // The current stage's operations (empty before InitLevel or for a level without stages).
  [[nodiscard]] std::vector<Operation*> Stage() const;
  // The instrument of each entry of the current stage, in stage order (null for an entry without
  // an operation or a chain); what the target buttons show when the stage starts.
  [[nodiscard]] std::vector<std::shared_ptr<ItemData>> StageTargets() const;
  [[nodiscard]] int OperationsLeft() const { return _operationsLeft; }
  [[nodiscard]] int StageIndex() const { return _index; }
  [[nodiscard]] int StageCount() const { return static_cast<int>(_batchedStages.size()); }
  [[nodiscard]] const std::vector<BatchedStage>& Stages() const { return _batchedStages; }
  // Completed operations in completion order.
  [[nodiscard]] const std::vector<Engine::Ref<Operation>>& PreviousOperations() const { return _previousOperations; }
  // A wrong move (a drop on the wrong piece, a press on a grey button) goes against the step the
  // player was about: the running operation of the stage, else its first one still to do.
  void NoteWrongMove();
  // The mean rating of the completed operations (1 when none completed).
  [[nodiscard]] float MeanRating() const;
  // The stars a mean rating earns: 3 from THREE_STARS on, 2 from TWO_STARS on, else 1 (never 0:
  // a clumsy patient still goes home).
  [[nodiscard]] static int StarsFor(float meanRating);
  static constexpr float THREE_STARS = 0.8f;
  static constexpr float TWO_STARS = 0.5f;
  [[nodiscard]] Engine::Transform* SpawnPoint() const { return _spawnPoint.Get(); }

  // What every operation's par is multiplied by: the level's own scale (LevelParScale) times the
  // campaign's tightening for this level and round (SetParTightening; one that is not a positive
  // number counts as 1).
  [[nodiscard]] float ParScale() const;
  // The level's authored _parScale when it is a positive number; otherwise (0, the default) by
  // its size: a boss patient, BOSS_OPERATIONS operations or more, gets BOSS_PAR_SCALE, any
  // other 1.
  [[nodiscard]] float LevelParScale() const;
  static constexpr std::size_t BOSS_OPERATIONS = 5;
  static constexpr float BOSS_PAR_SCALE = 1.25f;
  void SetParScale(float scale) { _parScale = scale; }
  // The campaign's factor for the level being played (1 until set).
  void SetParTightening(float factor) { _parTightening = factor; }

  // For levels built in code (tests, tools); authored levels read "_batchedStages".
  void SetStages(std::vector<BatchedStage> stages) { _batchedStages = std::move(stages); }
  void SetSpawnPoint(Engine::Transform* spawnPoint) { _spawnPoint = Engine::Ref<Engine::Transform>(spawnPoint); }

  static void Describe(Engine::TypeBuilder<OperationsManager>& t);

 protected:
  void OnDestroy() override;

  Engine::Ref<Engine::Transform> _spawnPoint;

 private:
  // The chain holding `item` and its place in it (0 for the first); null and -1 when none does.
  [[nodiscard]] std::pair<const ItemsContainer*, int> FindItem(const ItemData* item) const;
  void InitStage(int index);
  void OnOperationCompleted(Operation& operation);
  [[nodiscard]] bool IsStageComplete() const;
  [[nodiscard]] bool IsLevelComplete() const;

  std::vector<Engine::Ref<Operation>> _previousOperations;
  std::vector<BatchedStage> _batchedStages;
  int _index = 0;
  int _operationsLeft = 0;
  float _parScale = 0;  // 0: by the level's size
  float _parTightening = 1;
  std::shared_ptr<LevelNotifier> _levelNotifier;
};
