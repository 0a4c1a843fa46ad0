#pragma once
// Creates, pools and assigns the target buttons, following the level event hub: when a level is
// prepared (OnLevelInit) every operation placement of the loaded scenes gets a button (operations
// that share a target instrument share the first one's button); when a stage starts
// (OnStageStart), the buttons of the instruments of the hub's level's stage are shown. Buttons
// live under a canvas of their own (the "Canvas" resource) for the whole game scene and are
// reused from level to level; spare ones are hidden.
//
// Created as soon as the game scene's container starts (before any level is made, so it hears
// the first one); listens for the container's whole life and unsubscribes when it is destroyed.

#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"
#include "engine/di/Instantiator.h"
#include "engine/ui/Canvas.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/ItemData.h"
#include "game/targets/TargetButton.h"

#include <memory>
#include <unordered_map>
#include <vector>

class OperationTargetHandler {
 public:
  using Inject = Engine::Di::Ctor<std::shared_ptr<TargetButton::Factory>, Engine::Di::Instantiator&,
                                  std::shared_ptr<LevelNotifier>>;
  OperationTargetHandler(std::shared_ptr<TargetButton::Factory> buttonsFactory, Engine::Di::Instantiator& instantiator,
                         std::shared_ptr<LevelNotifier> levelNotifier);
  virtual ~OperationTargetHandler();
  OperationTargetHandler(const OperationTargetHandler&) = delete;
  OperationTargetHandler& operator=(const OperationTargetHandler&) = delete;

  // Once per level (on OnLevelInit): one button per target instrument of the placements in the
  // loaded scenes.
  virtual void CollectTargets();
  // When a stage starts (on OnStageStart, with the stage's instruments): shows the buttons of these
  // instruments (an instrument without a button is reported and skipped).
  virtual void ActivateTargets(const std::vector<std::shared_ptr<ItemData>>& items);

  // The button of `item` in the current level, or null.
  [[nodiscard]] TargetButton* ButtonOf(const ItemData* item) const;
  [[nodiscard]] std::size_t ButtonCount() const { return _buttons.size(); }
  // The first shown button that is lit and pressable, or null.
  [[nodiscard]] TargetButton* LitButton() const;
  [[nodiscard]] TargetButton* ButtonAt(std::size_t index) const {
    return index < _buttons.size() ? _buttons[index].Get() : nullptr;
  }

 protected:
  // For handlers that record calls without buttons (tests of the level's stages).
  explicit OperationTargetHandler(std::shared_ptr<LevelNotifier> levelNotifier);

 private:
  void Subscribe();
  void OnStageStart();
  void PrepareButtons(std::size_t count);

  std::shared_ptr<LevelNotifier> _levelNotifier;

  std::shared_ptr<TargetButton::Factory> _buttonsFactory;
  std::unordered_map<const ItemData*, Engine::Ref<TargetButton>> _operations;
  std::vector<Engine::Ref<TargetButton>> _buttons;
  Engine::Ref<Engine::Ui::Canvas> _canvas;
};
