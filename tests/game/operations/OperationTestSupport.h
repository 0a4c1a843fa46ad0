#pragma once
// A level built in code: items, an instrument template, operations whose completion the test
// controls, and a level hub that a recording target handler follows.

#include "engine/authoring/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/OperationsManager.h"
#include "game/targets/OperationTargetHandler.h"
#include "tests/common/TestRuntime.h"

#include <memory>
#include <string>
#include <vector>

namespace GameTesting {

// An operation that counts its logic passes and completes when told.
class TestOperation : public Operation {
 public:
  float Progress() const override { return _progress; }
  int LogicPasses = 0;
  void Finish() { CompleteOperation(); }
  void SetProgress(float p) { _progress = p; }
  // What the kind's own judgement says of the run.
  float Kind = 1;
  [[nodiscard]] float KindRating() const override { return Kind; }
  // Helpers of the base, opened for the tests.
  using Operation::GetPositionXZ;
  using Operation::MoveInstrumentToTargetPosition;
  using Operation::UpdateInstrumentPosition;

 protected:
  void DoLogic() override { ++LogicPasses; }

 private:
  float _progress = 0;
};

inline std::shared_ptr<ItemData> MakeItem(const std::string& name) {
  auto item = std::make_shared<ItemData>();
  item->SetAssetIdentity("", name);
  return item;
}

inline std::shared_ptr<InstrumentData> MakeInstrument(const std::string& name) {
  auto instrument = std::make_shared<InstrumentData>();
  instrument->SetAssetIdentity("", name);
  auto prefab = std::make_shared<Engine::Prefab>();
  auto root = Engine::SceneObject::CreateDetached(name);
  root->AddComponent<Instrument>();
  prefab->SetRoot(std::move(root));
  instrument->SetItem(prefab);
  return instrument;
}

// Records what the level hub asked of the target handler, without buttons.
class RecordingTargetHandler : public OperationTargetHandler {
 public:
  explicit RecordingTargetHandler(std::shared_ptr<LevelNotifier> hub) : OperationTargetHandler(std::move(hub)) {}
  void CollectTargets() override { ++CollectCount; }
  void ActivateTargets(const std::vector<std::shared_ptr<ItemData>>& items) override { LastActivated = items; }
  int CollectCount = 0;
  std::vector<std::shared_ptr<ItemData>> LastActivated;
};

class OperationTest : public Engine::Testing::RuntimeTest {
 protected:
  OperationTest() {
    RegisterGameAndEngineTypes();
    hub = std::make_shared<LevelNotifier>();
    targets = std::make_shared<RecordingTargetHandler>(hub);
    hub->OnLevelStart.Add([this] { events.push_back("LevelStart"); });
    hub->OnLevelComplete.Add([this] { events.push_back("LevelComplete"); });
    hub->OnStageStart.Add([this] { events.push_back("StageStart"); });
    hub->OnStageComplete.Add([this] { events.push_back("StageComplete"); });
    hub->OnOperationStarted.Add([this](Operation& o) { events.push_back("Started:" + o.Owner().Name()); });
    hub->OnOperationCompleted.Add([this](Operation& o) { events.push_back("Completed:" + o.Owner().Name()); });
  }

  // A camera 10 units above the origin looking straight down, and a table collider at y = 0.
  void AddCameraAndTable() {
    auto& cam = ActiveScene().CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 10, 0});
    cam.GetTransform().SetEulerAngles({90, 0, 0});
    cam.AddComponent<Engine::Camera>();
    auto& table = ActiveScene().CreateObject("Table");
    table.AddComponent<Engine::BoxCollider>().SetSize({40, 0.2f, 40});
    table.GetTransform().SetPosition({0, -0.1f, 0});
  }

  // An operation object under `parent` with the given chain.
  TestOperation& AddOperation(Engine::SceneObject& parent, const std::string& name,
                              std::vector<std::shared_ptr<ItemData>> chain) {
    auto& o = parent.CreateChild(name);
    auto& op = o.AddComponent<TestOperation>();
    o.GetComponent<ItemsContainer>()->SetItems(std::move(chain));
    return op;
  }

  std::shared_ptr<LevelNotifier> hub;
  std::shared_ptr<RecordingTargetHandler> targets;
  std::vector<std::string> events;
};

}  // namespace GameTesting
