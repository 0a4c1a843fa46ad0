#pragma once
// Rubbing the defibrillator over the patient: every drag step, in any direction, adds its length
// in drag units (pixels of the window the gestures were tuned at, see UIInput) to the distance
// travelled, so a rub takes as long on any screen; when that reaches _needDistance the defibrillator stops where it
// is, the plate plays its tween back and hides, the shock sequence plays (flash, thump, shake,
// haptic pulses) and the operation completes when it ends, about a second after the last drag.
// The instrument is created at _initPosition and follows the finger within a sphere of
// _maxDistance around it. While it runs, the idle hint (IdleHint, at the hand's authored place)
// counts drags as the activity; a press alone does not.
//
// With a _heartView set, the heart monitor window opens over the window below when the rubbing
// starts, sweeping the flat trace; at the shock's flash it jumps to the heartbeat, and it closes
// when the operation completes.
//
// Progress is the distance over _needDistance and may pass 1 on the completing step. The
// instrument must be a Defibrillator: without one the shock is skipped (logged) and the
// operation completes right after the rubbing.

#include "engine/core/Ref.h"
#include "engine/core/SceneLookup.h"
#include "game/operations/Operation.h"
#include "game/toolkit/tweens/AbstractTween.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/WindowData.h"

#include <memory>

class Defibrillator;
class HeartView;

namespace Engine {
class SceneObject;
}

class CircularMovementOperation : public Operation {
 public:
  void Construct(std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> windowManager);

  [[nodiscard]] float Progress() const override;
  [[nodiscard]] float KindParSeconds() const override { return 12; }
  void StartOperation() override;

  [[nodiscard]] float Traveled() const { return _traveled; }
  [[nodiscard]] float NeedDistance() const { return _needDistance; }
  [[nodiscard]] float MaxDistance() const { return _maxDistance; }
  // Where the instrument is created and the centre of its movement sphere.
  [[nodiscard]] Engine::Vec3 InitPosition() const;
  // True from the drag that finished the rubbing on (drags no longer count).
  [[nodiscard]] bool IsShocking() const { return _shocking; }
  [[nodiscard]] Defibrillator* CurrentDefibrillator() const { return _def.Get(); }
  // The monitor's view while the monitor is open, or null.
  [[nodiscard]] HeartView* View() const { return _view.Get(); }
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }

  static void Describe(Engine::TypeBuilder<CircularMovementOperation>& t);

 protected:
  void OnDestroy() override;
  void CompleteOperation() override;
  void OnDrag(InputType type, float delta) override;
  void DoLogic() override;

  Engine::Ref<Engine::Transform> _initPosition;
  float _maxDistance = 3;
  float _needDistance = 100;
  IdleHint _hint{2};
  Engine::Ref<Engine::SceneObject> _plate;
  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _plateTween;
  float _traveled = 0;
  Engine::Ref<Defibrillator> _def;
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::WindowData> _heartView;
  std::shared_ptr<DarirUreDuvideder::UserInterfaceManager::IWindowsManager> _windowManager;
  Engine::Ref<HeartView> _view;

 private:
  Engine::SceneLookup<UIInput> _surfaces;
  Engine::FrameTask WaitEnd();
  void HandleDragStep(InputType type, float delta) { OnDrag(type, delta); }
  void SubscribeDrag();
  void UnsubscribeDrag();
  void OpenMonitor();
  void HandleShock();

  bool _shocking = false;
  Engine::TaskHandle _waitEnd;
};
