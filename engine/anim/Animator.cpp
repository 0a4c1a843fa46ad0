/*
 * Chooses a clip from bool parameters and plays it: each Advance picks again, restarts the time
 * when the pick differs from the current clip, then samples the pose onto the owner. Activation
 * registers the animator with the AnimationSystem, which makes those calls until deactivation.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& p : _parameters) {
    if (p.first == name) {
      p.second = value;
      return;
    }
  }
  _parameters.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& p : _parameters)
    if (p.first == name) return p.second;
  return false;
}

// An unset parameter reads as false, so a rule whose Value is false matches it. Rules without a
// clip are passed over.
std::shared_ptr<const AnimationClip> Animator::Pick() const {
  for (const AnimatorRule& rule : Rules)
    if (rule.Clip && GetBool(rule.Parameter) == rule.Value) return rule.Clip;
  return DefaultClip;
}

void Animator::Advance(double scaledDeltaTime, double unscaledDeltaTime) {
  std::shared_ptr<const AnimationClip> picked = Pick();
  if (picked != _current) {
    _current = std::move(picked);
    _time = 0;
    _fresh = true;
  }
  if (!_current) return;
  if (_fresh) {
    _fresh = false;  // a newly picked clip shows its first frame
  } else {
    _time += static_cast<float>(IgnoreTimeScale ? unscaledDeltaTime : scaledDeltaTime);
  }
  _current->Sample(Owner(), _current->LocalTime(_time, _current->Wrap));
}

void Animator::OnActivate() {
  _system = &AnimationSystem::Of(GetRuntime());
  _system->Add(*this);
}

void Animator::OnDeactivate() {
  // The pointer is null unless OnActivate ran, which makes a repeated call harmless.
  if (_system != nullptr) _system->Remove(*this);
  _system = nullptr;
}

}  // namespace Engine
