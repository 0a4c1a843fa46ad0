#pragma once
// Stitching a thread along a cut: a swipe operation whose clip AnimationName follows the progress
// (as for any swipe), with a thread object shown from the start of the operation and the idle hint
// hand of a HintedSwipeOperation, whose trail is wiped before every new sweep and on every touch
// so it never shows an earlier one.
//
// The thread is hidden from the operation's first active frame (unless
// the operation is already running by then) until the operation starts.

#include "engine/render/LineRenderer.h"
#include "game/operations/stroke/HintedSwipeOperation.h"

class ThreadsOperation : public HintedSwipeOperation {
 public:
  void Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) override;
  void StartOperation() override;

  [[nodiscard]] Engine::TrailRenderer* Trail() const { return _trail.Get(); }
  [[nodiscard]] Engine::Transform* Thread() const { return _thread.Get(); }

  static void Describe(Engine::TypeBuilder<ThreadsOperation>& t);

 protected:
  void OnStart() override;

  Engine::Ref<Engine::TrailRenderer> _trail;
  Engine::Ref<Engine::Transform> _thread;

 private:
  bool _started = false;
};
