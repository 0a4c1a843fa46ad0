#pragma once
// The first-time tutorial of the game's loop, on the first level: a hand drags a piece onto its
// twin ("Drag a piece onto its twin"), then points at the lit target button ("Tap the glowing
// button"), then the operation's own hint hand shows the stroke ("Swipe along the line"). Each
// step follows what the screen shows, so it ends as the player does it: a merge that lights the
// button moves it on, pressing the button moves it on, and the operation's completion ends the
// tutorial. Once done it is kept in the save (GameSaver, "Loop") and never comes back, unless
// the settings' "How to play" asks for it again (Replay), which shows it at once.
//
// The hand and the caption are this object's children on the game's canvas; the hand's pivot is
// its fingertip. While the player holds a piece the hand hides, so it never covers the drag.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/inventory/InventoryManager.h"
#include "game/level/LevelNotifier.h"

#include <memory>

class OperationTargetHandler;
class TargetButton;

class LoopTutorial : public Engine::Component {
 public:
  static constexpr const char* NAME = "Loop";
  enum class Step { None, Merge, Button, Stroke };

  void Construct(std::shared_ptr<LevelNotifier> levelNotifier, std::shared_ptr<OperationTargetHandler> targetHandler);

  // Shows the tutorial again from the step the level is at ("How to play").
  void Replay();
  [[nodiscard]] Step CurrentStep() const { return _step; }
  [[nodiscard]] bool IsRunning() const { return _running; }
  // The two slots the hand drags between, and the button it points at, in the last frame.
  [[nodiscard]] const ItemSlot* HandFrom() const { return _from.Get(); }
  [[nodiscard]] const ItemSlot* HandTo() const { return _to.Get(); }
  [[nodiscard]] const TargetButton* HandButton() const { return _button.Get(); }

  static void Describe(Engine::TypeBuilder<LoopTutorial>& t);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void HandleLevelStart();
  void HandleOperationStarted(Operation& operation);
  void HandleOperationCompleted(Operation& operation);
  void Begin();
  void Finish();
  void Show(Step step);
  void PlaceHandOnMerge();
  void PlaceHandOnButton();
  [[nodiscard]] TargetButton* LitButton() const;

  Engine::Ref<InventoryManager> _inventory;
  Engine::Ref<Engine::Ui::RectTransform> _hand;
  Engine::Ref<Engine::SceneObject> _caption;
  Engine::Ref<Engine::Ui::Text> _captionText;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  std::shared_ptr<OperationTargetHandler> _targetHandler;
  Engine::Ref<ItemSlot> _from;
  Engine::Ref<ItemSlot> _to;
  Engine::Ref<TargetButton> _button;
  Step _step = Step::None;
  bool _running = false;
  bool _operationRunning = false;
  double _begunAt = 0;
  double _stepSince = 0;
};
