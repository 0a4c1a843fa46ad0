#pragma once
// Clamping the holes the tweezers left, one tap each.
//
// At start the operation takes the holes of the level's first completed tweezers operation and
// prepares a hidden clamp 0.1 units above each. A tap on an open hole sends the stapler down to it
// (_moveDownDuration); on arrival the stapler staples, the clamp shows, the hole shrinks away
// (0.3 s) and its collider goes off; 0.3 s after arriving the stapler heads back to the spawn
// point (_moveUpDuration). One clamp at a time: the clamp step ends _moveDownDuration +
// _moveUpDuration after its tap (0.7 s by default, so the next move down may overlap the previous
// move up), and a tap before then only counts as activity. The operation completes at the end of
// the last step.
//
// A tap whose ray meets a collider of _layerMask that is not an open hole is a miss. The idle hint
// (IdleHint; every press is activity, the clock starts at 0) points at the first clamp still
// waiting, in the tweezers' order; with no clamp waiting there is no hint.
//
// Without an earlier tweezers operation there is nothing to clamp: an error is logged and the
// operation completes on its first logic frame after the start, with Progress 1. (Outside a level,
// in a sandbox, the tweezers operation is the first one of the scene that has finished.)
// The stapler's tweens belong to its transform and die with it.

#include "engine/authoring/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/TweenHandle.h"
#include "game/operations/Operation.h"
#include "game/operations/tap/Stapler.h"

#include <memory>
#include <vector>

class TweezersOperation;

class TweezersStaplerOperation : public Operation {
 public:
  TweezersStaplerOperation();
  [[nodiscard]] float Progress() const override;
  [[nodiscard]] float KindParSeconds() const override { return 8; }
  void StartOperation() override;

  [[nodiscard]] int StepsCount() const { return _stepsCount; }
  [[nodiscard]] int TapCounter() const { return _tapCounter; }
  [[nodiscard]] bool IsClamping() const { return _tapCoroutine.IsRunning(); }
  [[nodiscard]] const std::vector<Engine::Ref<Engine::Transform>>& OpenHoles() const { return _targets; }
  [[nodiscard]] const std::vector<Engine::Ref<Engine::Transform>>& WaitingClamps() const { return _clamps; }
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }
  [[nodiscard]] Stapler* GetStapler() const { return _stapler.Get(); }

  static void Describe(Engine::TypeBuilder<TweezersStaplerOperation>& t);

 protected:
  void OnPointerDown() override;
  void DoLogic() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] TweezersOperation* FindTweezersOperation() const;
  void CreateClamps();
  // False when the collider is not an open hole (nothing happens then).
  bool PlaceClamp(Engine::Collider& collider);
  void OnStaplerDown(const Engine::Ref<Engine::Transform>& hole);
  void KillTweens();
  Engine::FrameTask ClampCoroutine();

  std::shared_ptr<Engine::Prefab> _clampPrefab;
  IdleHint _hint;
  Engine::LayerMask _layerMask;
  float _moveDownDuration = 0.4f;
  float _moveUpDuration = 0.3f;
  int _stepsCount = 0;
  [[maybe_unused]] float _currTime = 0;
  Engine::Ref<Stapler> _stapler;
  Engine::TaskHandle _tapCoroutine;
  int _tapCounter = 0;
  std::vector<Engine::Ref<Engine::Transform>> _targets;
  std::vector<Engine::Ref<Engine::Transform>> _clamps;
  bool _nothingToClamp = false;
  std::vector<Engine::TweenHandle> _tweens;
};
