#pragma once
// Scalpel incisions: swipe operations that cut along the path.
//
// ScalpelOperation shows the cut with its clip scrubbed backwards (the clip stands at its end
// before the cut and runs back to its beginning as the cut completes), a guide line over the part
// still to be cut, and a hint hand that sweeps along the path while the player is idle: when more
// than _inactivityDuration seconds of game time have passed since the last pointer down or up
// (drags do not count; the clock starts at 0), the hand sweeps from start to end at _handSpeed
// path fractions per second, rests 1 s at the end, jumps back and sweeps again, until the next
// touch or the completion hides it.
//
// ShaderScalpelOperation shows the cut through the "_Progress" value of its incision mesh's own
// material instead of a clip, with the same guide line and no hint. The completing drag does not
// update "_Progress": it keeps the value of the last logic frame.

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/operations/stroke/SwipeOperation.h"

class ScalpelOperation : public SwipeOperation {
 public:
  void Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) override;
  void StartOperation() override;

  [[nodiscard]] bool IsHintRunning() const { return _inactivityCoroutine.IsRunning(); }
  // Game-clock seconds of the last pointer down or up (0 until the first).
  [[nodiscard]] float LastActivityTime() const { return _lastActivityTime; }
  [[nodiscard]] Engine::LineRenderer* Line() const { return _line.Get(); }
  [[nodiscard]] Engine::Transform* Hand() const { return _hand.Get(); }

  static void Describe(Engine::TypeBuilder<ScalpelOperation>& t);

 protected:
  void OnStart() override;
  void CompleteOperation() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void DoLogic() override;
  void SetAnimationTime(float progress) override;

  void UpdateLine();
  void StopInactivityCoroutine();

  Engine::Ref<Engine::LineRenderer> _line;
  float _lineSpeed = 2;
  float _lineOffsetY = 0.11f;
  Engine::Ref<Engine::Transform> _hand;
  float _handSpeed = 0.4f;
  float _inactivityDuration = 3;
  Engine::TaskHandle _inactivityCoroutine;
  float _lastActivityTime = 0;
  float _lineTextureOffset = 0;

 private:
  Engine::FrameTask InactivityCoroutine();
  void PlaceHand(const Engine::Vec3& position);
};

class ShaderScalpelOperation : public SwipeOperation {
 public:
  void StartOperation() override;

  [[nodiscard]] Engine::LineRenderer* Line() const { return _line.Get(); }
  [[nodiscard]] Engine::MeshRenderer* Mesh() const { return _mesh.Get(); }

  static void Describe(Engine::TypeBuilder<ShaderScalpelOperation>& t);

 protected:
  void CompleteOperation() override;
  void DoLogic() override;
  void PlayAnimOnStartOperation() override {}

  void UpdateLine();

  Engine::Ref<Engine::MeshRenderer> _mesh;
  Engine::Ref<Engine::LineRenderer> _line;
  float _lineSpeed = 2;
  float _lineOffsetY = 0.11f;
  float _lineTextureOffset = 0;
};
