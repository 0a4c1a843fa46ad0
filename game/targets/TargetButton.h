#pragma once
// A target button: floats over its operation's place on the patient and shows the instrument the
// operation needs, dim until the inventory has merged that instrument, then lit and pressable.
// Pressing it starts the operation through the operations manager of the level the level event hub
// names (the hub is the one place that says which level runs). While another operation
// runs the button plays its deactivate tween (and cannot be pressed); when that operation
// completes it comes back as it was, lit or dim. A pressed button plays its deactivate tween and
// disappears for the rest of the level.
//
// A press on a dim button (shown, waiting for its instrument) is answered: the button wiggles and
// its _refusal label ("Merge the pieces first") shows for REFUSAL_SECONDS of game time.
//
// Buttons are pooled for the whole game by the OperationTargetHandler and reassigned every level.
// A button without an operation is hidden and placed nowhere.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"
#include "engine/di/Instantiator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/inventory/MergeNotifier.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/OperationPlacement.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <memory>
#include <tuple>

class IButtonState;

class TargetButton : public Engine::Component {
 public:
  using Requires = std::tuple<Engine::Ui::Image, Engine::Ui::Button>;

  TargetButton();
  ~TargetButton() override;

  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> DeactivateTween;
  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> ActiveTween;

  void Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier, std::shared_ptr<MergeNotifier> mergeNotifier);

  void Init(OperationPlacement& target, Operation& operation);
  void SetImages(const std::shared_ptr<Engine::Sprite>& active, const std::shared_ptr<Engine::Sprite>& inactive);
  // Shown, and back to the normal (dim, waiting for its instrument) state.
  void Activate();
  // Hidden, and back to the normal state.
  void Deactivate();
  void ChangeState(std::unique_ptr<IButtonState> state);
  // The lit look: lit background and icon, pressable.
  void ActivateButton();
  // The inactive look: the control cannot be pressed (the picture comes from the deactivate tween).
  void DisableButton();
  void OnButtonClick();
  // Forgets its operation: hidden until a level assigns it again.
  void Unassign();
  // Plays the deactivate tween, then hides the button once the tween reports completion.
  void StartWaitDeactivate();

  [[nodiscard]] MergeNotifier* GetMergeNotifier() const { return _mergeNotifier.get(); }
  [[nodiscard]] Operation* GetOperation() const { return _operation.Get(); }
  [[nodiscard]] Engine::Ui::Button* Button() const { return _button.Get(); }
  [[nodiscard]] const IButtonState* State() const { return _state.get(); }
  // True while it is lit and pressable.
  [[nodiscard]] bool IsLit() const;
  // True while the answer to a press on the dim button shows.
  [[nodiscard]] bool IsRefusing() const { return _refusingUntil > 0; }
  static constexpr double REFUSAL_SECONDS = 1.5;

  static void Describe(Engine::TypeBuilder<TargetButton>& t);

  // Makes buttons from the "Target Button" resource, injected from the scene's container.
  class Factory {
   public:
    using Inject = Engine::Di::Ctor<Engine::Di::Instantiator&>;
    explicit Factory(Engine::Di::Instantiator& instantiator);
    virtual ~Factory() = default;
    // A new button as a root of the active scene; null (logged) without the template.
    [[nodiscard]] virtual TargetButton* Create();

   private:
    Engine::Di::Instantiator* _instantiator;
    std::shared_ptr<Engine::Prefab> _template;
  };

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void HideButton(Operation& operation);
  void TryActivateButton(Operation& operation);
  void UpdateState();
  void ListenToClicks(bool listen);
  // Shakes the dim button and shows why it does nothing yet.
  void Refuse();
  [[nodiscard]] bool IsWaitingForItsInstrument() const;
  Engine::FrameTask WaitDeactivate();

  Engine::Ref<Engine::Ui::Image> _imageActive;
  Engine::Ref<Engine::Ui::Image> _imageInactive;
  std::shared_ptr<Engine::Sprite> _inactive;
  Engine::Ref<Engine::Transform> _target;
  Engine::Ref<Engine::Camera> _camera;
  std::shared_ptr<MergeNotifier> _mergeNotifier;
  Engine::Ref<Operation> _operation;
  std::shared_ptr<LevelNotifier> _levelChangesNotifier;
  Engine::Ref<Engine::Ui::Button> _button;
  std::unique_ptr<IButtonState> _state;
  // The state that handed over last: kept until the next switch, because a state switches from
  // inside its own handlers.
  std::unique_ptr<IButtonState> _retired;
  Engine::Ref<Engine::Ui::Image> _back;
  std::shared_ptr<Engine::Sprite> _baseActiveBack;
  Engine::Ref<Engine::SceneObject> _refusal;
  Engine::Ref<Engine::Transform> _shake;
  Engine::TweenHandle _shakeTween;
  double _refusingUntil = 0;
  Engine::HandlerId _clickHandler{};
  bool _clickListening = false;
};
