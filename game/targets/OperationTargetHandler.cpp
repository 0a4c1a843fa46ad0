/*
 * Keeps a growing pool of buttons and, per level, a map from each target instrument to the button
 * that stands for it. The level event hub drives both steps: level preparation refills the map and
 * leaves the assigned buttons hidden, and a stage start looks its instruments up in that map and
 * shows their buttons. Preparation must therefore come before the stage start, or the lookups find
 * nothing or the previous level's entries.
 */
#include "game/targets/OperationTargetHandler.h"

#include "engine/authoring/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/operations/OperationPlacement.h"
#include "game/operations/OperationsManager.h"

// Leaves the factory and canvas empty, so a subclass gets the hub's events but PrepareButtons can
// make no button.
OperationTargetHandler::OperationTargetHandler(std::shared_ptr<LevelNotifier> levelNotifier)
    : _levelNotifier(std::move(levelNotifier)) {
  Subscribe();
}

OperationTargetHandler::OperationTargetHandler(std::shared_ptr<TargetButton::Factory> buttonsFactory,
                                               Engine::Di::Instantiator& instantiator,
                                               std::shared_ptr<LevelNotifier> levelNotifier)
    : _levelNotifier(std::move(levelNotifier)), _buttonsFactory(std::move(buttonsFactory)) {
  // Comes before the canvas is loaded, because the early return below must still leave the handler
  // listening.
  Subscribe();
  std::shared_ptr<Engine::Prefab> canvas = Engine::Resources::Load<Engine::Prefab>("Canvas");
  if (!canvas) {
    Engine::Log::Error("OperationTargetHandler: the resource 'Canvas' is missing; buttons go to the scene root");
    return;
  }
  if (Engine::SceneObject* made = instantiator.Instantiate(*canvas)) _canvas = made->GetComponent<Engine::Ui::Canvas>();
}

// The hub is shared and may outlive this object, so both handlers that hold `this` have to come
// off. Without a hub, nothing was added.
OperationTargetHandler::~OperationTargetHandler() {
  if (!_levelNotifier) return;
  _levelNotifier->OnLevelInit.Remove(this, &OperationTargetHandler::CollectTargets);
  _levelNotifier->OnStageStart.Remove(this, &OperationTargetHandler::OnStageStart);
}

void OperationTargetHandler::Subscribe() {
  if (!_levelNotifier) {
    Engine::Log::Error("OperationTargetHandler: no level event hub; no target button will show");
    return;
  }
  // CollectTargets is virtual, so a pointer to it reaches a subclass's override.
  _levelNotifier->OnLevelInit.Add(this, &OperationTargetHandler::CollectTargets);
  _levelNotifier->OnStageStart.Add(this, &OperationTargetHandler::OnStageStart);
}

void OperationTargetHandler::OnStageStart() {
  const OperationsManager* level = _levelNotifier->Manager();
  if (level == nullptr) {
    Engine::Log::Error("OperationTargetHandler: a stage started, but the level hub names no level");
    return;
  }
  ActivateTargets(level->StageTargets());
}

void OperationTargetHandler::CollectTargets() {
  std::vector<OperationPlacement*> placements;
  Engine::SceneManager::FindAll(placements);
  PrepareButtons(placements.size());
  _operations.clear();
  // The second bound matters when the factory failed and the pool is shorter than the placements.
  for (std::size_t i = 0; i < placements.size() && i < _buttons.size(); ++i) {
    TargetButton* button = _buttons[i].Get();
    if (button == nullptr) continue;
    Operation* operation = placements[i]->GetComponent<Operation>();
    InstrumentData* target = operation != nullptr ? operation->Target() : nullptr;
    if (operation == nullptr || target == nullptr || _operations.count(target) != 0) {
      // No operation of its own this level: hidden, and placed nowhere.
      button->Unassign();
      continue;
    }
    button->Init(*placements[i], *operation);
    button->SetImages(target->Icon(), target->DisabledIcon);
    // Stays hidden until ActivateTargets names its instrument.
    button->Deactivate();
    _operations[target] = button;
  }
}

void OperationTargetHandler::PrepareButtons(std::size_t count) {
  while (_buttons.size() < count) {
    TargetButton* button = _buttonsFactory ? _buttonsFactory->Create() : nullptr;
    if (button == nullptr) {
      Engine::Log::Error("OperationTargetHandler: cannot make a target button");
      break;
    }
    if (Engine::Ui::Canvas* canvas = _canvas.Get()) button->Owner().SetParent(&canvas->Owner(), true);
    _buttons.emplace_back(button);
  }
  // Runs only when the pool exceeds the need: with 5 buttons and a count of 3 it unassigns indices
  // 4 and 3, then stops.
  for (std::size_t i = _buttons.size(); i-- > count;)
    if (TargetButton* button = _buttons[i].Get()) button->Unassign();
}

void OperationTargetHandler::ActivateTargets(const std::vector<std::shared_ptr<ItemData>>& items) {
  for (const auto& item : items) {
    TargetButton* button = ButtonOf(item.get());
    if (button == nullptr) {
      Engine::Log::Error("OperationTargetHandler: no target button shows '{}'; its operation cannot be started",
                         item ? item->AssetName() : std::string("nothing"));
      continue;
    }
    button->Activate();
  }
}

// Matches by address, not by content. Null finds nothing, since CollectTargets never stores a null
// target.
TargetButton* OperationTargetHandler::ButtonOf(const ItemData* item) const {
  auto found = _operations.find(item);
  return found != _operations.end() ? found->second.Get() : nullptr;
}

// Searches in pool order, so with several lit the lowest index wins.
TargetButton* OperationTargetHandler::LitButton() const {
  for (const auto& ref : _buttons)
    if (TargetButton* button = ref.Get(); button != nullptr && button->Owner().ActiveInHierarchy() && button->IsLit())
      return button;
  return nullptr;
}
