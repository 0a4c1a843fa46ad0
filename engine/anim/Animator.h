#pragma once
// The animator: bool parameters choose which clip plays. Its rules are checked in order every
// animation phase; the first rule whose parameter has the rule's value picks its clip, otherwise
// the default clip plays (or nothing, without one). A newly picked clip starts from time 0; the
// playing clip advances by the scaled frame time (the real one with IgnoreTimeScale) under its own
// wrap mode and is sampled like a clip player's (see AnimationClip.h).
//
// A parameter that no rule mentions is still stored (it may be read back); unknown parameters
// read as false.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct AnimatorRule {
  std::string Parameter;
  bool Value = true;
  std::shared_ptr<AnimationClip> Clip;

  static void Describe(auto& t) {
    t.Field("Parameter", &AnimatorRule::Parameter)
        .Field("Value", &AnimatorRule::Value)
        .Field("Clip", &AnimatorRule::Clip);
  }
};

class Animator : public Component, public Detail::AnimationDriven {
 public:
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;

  // The rules and default clip (authored; changing them takes effect at the next phase).
  std::vector<AnimatorRule> Rules;
  std::shared_ptr<AnimationClip> DefaultClip;
  bool IgnoreTimeScale = false;

  static void Describe(auto& t) {
    t.Field("Rules", &Animator::Rules)
        .Field("DefaultClip", &Animator::DefaultClip)
        .Field("IgnoreTimeScale", &Animator::IgnoreTimeScale);
  }

  // The clip picked at the last animation phase (null before the first, or when none applies).
  [[nodiscard]] const AnimationClip* CurrentClip() const { return _current.get(); }
  // Seconds the current clip has played.
  [[nodiscard]] float CurrentTime() const { return _time; }

  void Advance(double scaledDeltaTime, double unscaledDeltaTime) override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  [[nodiscard]] std::shared_ptr<const AnimationClip> Pick() const;

  std::vector<std::pair<std::string, bool>> _parameters;
  std::shared_ptr<const AnimationClip> _current;
  float _time = 0;
  bool _fresh = false;
  AnimationSystem* _system = nullptr;
};

}  // namespace Engine
