#pragma once
// Stitching a thread along a cut: a swipe operation whose clip AnimationName follows the progress
// (as for any swipe), with a thread object shown from the start of the operation and the idle hint
// hand of a HintedSwipeOperation, whose trail is wiped before every new sweep and on every touch
// so it never shows an earlier one.
//
// The thread is hidden from the operation's first active frame (unless
// the operation is already running by then) until the operation starts.
//
// The stitches close the wound: the cut they run along (the incision picture, or the incision
// strip drawn with the cut picture, nearest the middle of the path, within WOUND_REACH world
// units, in the same level) fades to HEALED_ALPHA stitch
// by stitch. The row has _stitchCount stitches along the path (six, as the stitches picture
// draws); each one done closes the wound from its end at the path's start up to that stitch,
// and the last one closes it all.

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/operations/stroke/HintedSwipeOperation.h"

#include <algorithm>

class ThreadsOperation : public HintedSwipeOperation {
 public:
  static constexpr float WOUND_REACH = 1.5f;
  static constexpr float HEALED_ALPHA = 0.2f;
  // The cut these stitches close: a picture or a strip (both null when none lies near the path).
  [[nodiscard]] Engine::SpriteRenderer* Wound() const { return _wound.Get(); }
  [[nodiscard]] Engine::MeshRenderer* StripWound() const { return _stripWound.Get(); }
  // Stitches of the row done at `progress` (0 to the stitch count).
  [[nodiscard]] int StitchesDone(float progress) const;
  [[nodiscard]] int StitchCount() const { return std::max(_stitchCount, 1); }

  void Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) override;
  void StartOperation() override;

  [[nodiscard]] Engine::TrailRenderer* Trail() const { return _trail.Get(); }
  [[nodiscard]] Engine::Transform* Thread() const { return _thread.Get(); }

  static void Describe(Engine::TypeBuilder<ThreadsOperation>& t);

 protected:
  void OnStart() override;
  void CompleteOperation() override;
  void SetAnimationTime(float progress) override;

  Engine::Ref<Engine::TrailRenderer> _trail;
  Engine::Ref<Engine::Transform> _thread;

 private:
  void FindWound();
  void FadeWound(float progress);
  // Where a world point lies across the wound picture's width (0 its left edge, 1 its right).
  [[nodiscard]] static float AcrossWound(const Engine::SpriteRenderer& wound, Engine::Vec3 point);
  // Where a world point lies along a wound strip: the texture v of the strip's nearest vertex.
  [[nodiscard]] static float AlongStrip(const Engine::MeshRenderer& wound, Engine::Vec3 point);

  int _stitchCount = 6;
  bool _started = false;
  Engine::Ref<Engine::SpriteRenderer> _wound;
  Engine::Ref<Engine::MeshRenderer> _stripWound;
};
