/*
 * Plays named clips on the objects under a component. Activation registers the player with the
 * AnimationSystem, and deactivation removes it. Advance moves the time of each playing state, maps
 * it through the state's wrap mode and has the clip write the pose. The _written flag links the
 * setters and Play to Advance: a time set from outside is shown once as it is before time runs on.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace Engine {

// The clip must not be null, as its wrap mode is read here. The state keeps its own copy, so
// SetWrap leaves the shared clip alone.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : _name(std::move(name)), _clip(std::move(clip)), _wrap(_clip->Wrap) {}

void AnimationState::SetTime(float seconds) {
  if (!std::isfinite(seconds)) {
    Log::Error("AnimationState.SetTime: {} is not a time for \"{}\"; kept {}", seconds, _name, _time);
    return;
  }
  _time = seconds;
  _written = true;
}

float AnimationState::NormalizedTime() const {
  return _clip->Length > 0 ? _time / _clip->Length : 0.0f;
}

void AnimationState::SetNormalizedTime(float normalized) {
  if (!std::isfinite(normalized)) {
    Log::Error("AnimationState.SetNormalizedTime: {} is not a time for \"{}\"; kept {}", normalized, _name,
               NormalizedTime());
    return;
  }
  _time = normalized * _clip->Length;
  _written = true;
}

void AnimationState::SetSpeed(float speed) {
  if (!std::isfinite(speed)) {
    Log::Error("AnimationState.SetSpeed: {} is not a speed for \"{}\"; kept {}", speed, _name, _speed);
    return;
  }
  _speed = speed;
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) {
    Log::Error("Animation.AddClip on {}: no clip", Owner().Name());
    return nullptr;
  }
  if (name.empty()) name = clip->AssetName();
  for (const auto& s : _states) {
    // One clip cannot be added under two names either. Names must be unique because State returns
    // the first match.
    if (s->_clip == clip || s->_name == name) {
      Log::Error("Animation.AddClip on {}: \"{}\" is already there", Owner().Name(), name);
      return nullptr;
    }
  }
  if (_defaultClip.empty()) _defaultClip = name;
  // Each state has its own allocation, so pointers handed out earlier stay valid when the vector
  // grows.
  _states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
  return _states.back().get();
}

AnimationState* Animation::State(std::string_view name) {
  for (auto& s : _states)
    if (s->_name == name) return s.get();
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationState* state = State(name);
  // Checked before anything is stopped, so an unknown name leaves the present playback running.
  if (state == nullptr) {
    Log::Error("Animation.Play on {}: no clip named \"{}\"", Owner().Name(), name);
    return false;
  }
  for (auto& s : _states) s->_playing = false;
  state->_playing = true;
  state->_time = 0;
  state->_written = true;  // shown at time 0 in the next sample
  return true;
}

bool Animation::Play() {
  if (_defaultClip.empty()) {
    Log::Error("Animation.Play on {}: no clips", Owner().Name());
    return false;
  }
  return Play(_defaultClip);
}

void Animation::Stop() {
  for (auto& s : _states) s->_playing = false;
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = State(name)) s->_playing = false;
}

bool Animation::IsPlaying() const {
  for (const auto& s : _states)
    if (s->_playing) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& s : _states)
    if (s->_name == name) return s->_playing;
  return false;
}

void Animation::Sample() {
  for (auto& s : _states) {
    if (!s->_playing) continue;
    s->_clip->Sample(Owner(), s->_clip->LocalTime(s->_time, s->_wrap));
    // The clip may have deactivated or destroyed this player, so the remaining states are left
    // unsampled.
    if (IsDestroyed() || !IsActiveAndEnabled()) return;  // a track switched the player off
  }
}

void Animation::Advance(double scaledDeltaTime, double unscaledDeltaTime) {
  const auto dt = static_cast<float>(IgnoreTimeScale ? unscaledDeltaTime : scaledDeltaTime);
  for (auto& s : _states) {
    if (!s->_playing) continue;
    const bool written = s->_written;
    s->_written = false;
    if (!written) s->_time += dt * s->_speed;
    const float length = s->_clip->Length;
    bool ended = false;
    // With length 1, a step from 0.98 to 1.03 is stored as 1 and ends the state. A written time
    // skips this test, so a time set past the end shows the last pose for one frame and ends on
    // the next forward step.
    if (s->_wrap == WrapMode::Once && !written) {
      if (s->_speed > 0 && s->_time >= length) {
        s->_time = length;
        ended = true;
      } else if (s->_speed < 0 && s->_time <= 0) {
        s->_time = 0;
        ended = true;
      }
    }
    s->_clip->Sample(Owner(), s->_clip->LocalTime(s->_time, s->_wrap));
    // Cleared after sampling, so the end pose is shown, but before the return below, so the end is
    // recorded even when a track switches the player off.
    if (ended) s->_playing = false;
    if (IsDestroyed() || !IsActiveAndEnabled()) return;
  }
}

void Animation::OnCreate() {
  for (const auto& clip : _clips) (void)AddClip(clip);
}

void Animation::OnActivate() {
  _system = &AnimationSystem::Of(GetRuntime());
  _system->Add(*this);
  if (PlayAutomatically && !_states.empty()) (void)Play();
}

// The playing flags and times are kept; with PlayAutomatically off, a state resumes where it was
// after the next activation.
void Animation::OnDeactivate() {
  if (_system != nullptr) _system->Remove(*this);
  _system = nullptr;
}

}  // namespace Engine
