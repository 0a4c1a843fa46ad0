#pragma once
// Creates, pools and assigns the target buttons. When a level is initialised every operation
// placement of the loaded scenes gets a button (operations that share a target instrument share
// the first one's button); when a stage starts, the buttons of its instruments are shown. Buttons
// live under a canvas of their own (the "Canvas" resource) for the whole game scene and are
// reused from level to level; spare ones are hidden.

#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"
#include "engine/di/Instantiator.h"
#include "engine/ui/Canvas.h"
#include "game/inventory/TargetButton.h"
#include "game/operations/ItemData.h"

#include <memory>
#include <unordered_map>
#include <vector>

class OperationTargetHandler {
 public:
  using Inject = Engine::Di::Ctor<std::shared_ptr<TargetButton::Factory>, Engine::Di::Instantiator&>;
  OperationTargetHandler(std::shared_ptr<TargetButton::Factory> buttonsFactory, Engine::Di::Instantiator& instantiator);
  virtual ~OperationTargetHandler() = default;

  // Once per level: one button per target instrument of the placements in the loaded scenes.
  virtual void CollectTargets();
  // When a stage starts: shows the buttons of these instruments (an instrument without a button is
  // reported and skipped).
  virtual void ActivateTargets(const std::vector<std::shared_ptr<ItemData>>& items);

  // The button of `item` in the current level, or null.
  [[nodiscard]] TargetButton* ButtonOf(const ItemData* item) const;
  [[nodiscard]] std::size_t ButtonCount() const { return _buttons.size(); }
  [[nodiscard]] TargetButton* ButtonAt(std::size_t index) const {
    return index < _buttons.size() ? _buttons[index].Get() : nullptr;
  }

 protected:
  // For handlers that record calls without buttons (tests of the level's stages).
  OperationTargetHandler() = default;

 private:
  void PrepareButtons(std::size_t count);

  std::shared_ptr<TargetButton::Factory> _buttonsFactory;
  std::unordered_map<const ItemData*, Engine::Ref<TargetButton>> _operations;
  std::vector<Engine::Ref<TargetButton>> _buttons;
  Engine::Ref<Engine::Ui::Canvas> _canvas;
};
