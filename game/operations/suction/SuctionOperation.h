#pragma once
// Sucks blood away with a tube that follows the held finger.
//
// Every logic frame: while a pointer is held the tube glides after it over the patient, the blood
// effect flows (started and stopped only when the held state changes, never every frame), the
// tube hisses and the hint hides; when the tube's tip is also above a collider of _mask, the
// frame's game time adds to the suction time and the plane object is moved, without playing, to
// that time along its move tween (_tween, stretched to _suctionDuration at start). Once the
// suction time reaches _suctionDuration the blood is stopped and cleared at once and the
// operation completes (Progress may pass 1 slightly on that frame). Suction time never goes back.
//
// The idle hint (IdleHint, at the hand's authored place) counts every frame with a held pointer
// as activity, but not the press that started the operation (IdleHint::Hold); its clock starts
// at 0, so it normally shows at the first logic frame.
//
// The force field (_force) rides on the tube's tip from the start and is destroyed with the tube.
// _targetsParent is shown by Init and hidden on the operation's first active frame.
//
// Completion never comes from inside StartOperation: a goal met in the first logic pass completes
// on the next frame. A suction duration of 0 or less completes at the first frame of suction.

#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/TweenHandle.h"
#include "game/operations/Operation.h"
#include "game/operations/suction/SuctionTube.h"
#include "game/toolkit/tweens/MoveTween.h"

class SuctionOperation : public Operation {
 public:
  // Suction time over the suction duration, unclamped.
  [[nodiscard]] float Progress() const override;
  // Twice the suction the blood needs, and time to reach it.
  [[nodiscard]] float KindParSeconds() const override;
  void Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) override;
  void StartOperation() override;

  // Seconds of suction so far.
  [[nodiscard]] float SuctionTime() const { return _progress; }
  [[nodiscard]] float SuctionDuration() const { return _suctionDuration; }
  [[nodiscard]] bool IsFlowActive() const { return isFlowActive; }
  [[nodiscard]] Engine::LayerMask Mask() const { return _mask; }
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }
  [[nodiscard]] Engine::ParticleEffect* Blood() const { return _blood.Get(); }
  [[nodiscard]] Engine::TweenHandle PlaneTween() const { return _planeTween; }
  // The spawned tube, or null.
  [[nodiscard]] SuctionTube* Tube() const { return _tube(); }

  static void Describe(Engine::TypeBuilder<SuctionOperation>& t);

 protected:
  void OnStart() override;
  void DoLogic() override;

  void SetBloodflowActivity(bool isActive);
  [[nodiscard]] SuctionTube* _tube() const;  // NOLINT(readability-identifier-naming)

  float _suctionDuration = 2;
  Engine::Ref<Engine::Transform> _targetsParent;
  Engine::Ref<Engine::Transform> _force;
  Engine::Ref<Engine::ParticleForceField> _field;
  Engine::Ref<Engine::ParticleEffect> _blood;
  Engine::LayerMask _mask;
  Engine::Ref<DarirUreDuvideder::Tweens::MoveTween> _tween;
  IdleHint _hint;
  float _progress = 0;
  Engine::TweenHandle _planeTween;
  bool isFlowActive = false;  // NOLINT(readability-identifier-naming): the game's own name

 private:
  bool _starting = false;
};
