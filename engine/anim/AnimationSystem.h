#pragma once
// The runtime service that advances and samples every active clip player and animator once per
// frame, in FramePhase::Animation (after tweens, before virtual cameras). Players register
// themselves while active; the list is walked in registration order, and players activated
// during the phase join from the next frame.

#include "engine/core/Runtime.h"

#include <vector>

namespace Engine {

namespace Detail {
// What the system drives: a component that advances its own time and samples its clips.
class AnimationDriven {
 public:
  virtual ~AnimationDriven() = default;
  virtual void Advance(double scaledDeltaTime, double unscaledDeltaTime) = 0;
};
}  // namespace Detail

class AnimationSystem {
 public:
  explicit AnimationSystem(Runtime& runtime);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  [[nodiscard]] static AnimationSystem& Of(Runtime& runtime) { return runtime.Service<AnimationSystem>(); }

  void Add(Detail::AnimationDriven& driven);
  void Remove(Detail::AnimationDriven& driven);
  void Update(double scaledDeltaTime, double unscaledDeltaTime);
  [[nodiscard]] std::size_t Count() const;

 private:
  Runtime* _runtime;
  PhaseHandlerId _phase;
  std::vector<Detail::AnimationDriven*> _driven;  // null slots are compacted after an update
  bool _updating = false;
  bool _holes = false;
};

}  // namespace Engine
