#pragma once
// The clip player: a component holding named clips, one playback state per clip. See
// AnimationClip.h for the module overview.
//
// Play(name) starts that state from time 0 and stops the others. Each frame, in the animation
// phase, every playing state advances by the scaled frame time (the real one with
// IgnoreTimeScale) times its speed and is sampled onto the objects under the player. A time or
// normalized time written since the last sample is sampled as written, without advancing, so a
// state can be scrubbed every frame. Once-clips stop at their end (holding the last pose); a speed
// of 0 freezes a state in place while it stays playing.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationState {
 public:
  AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] const AnimationClip& Clip() const { return *_clip; }
  // Seconds of the clip.
  [[nodiscard]] float Length() const { return _clip->Length; }

  // Playback time in seconds; unclamped (the wrap mode maps it onto the clip when sampling).
  [[nodiscard]] float Time() const { return _time; }
  void SetTime(float seconds);
  // Time divided by length (0 for a clip of length 0); unclamped on write.
  [[nodiscard]] float NormalizedTime() const;
  void SetNormalizedTime(float normalized);
  // Multiplies the frame time; 0 freezes the state, negative plays it backwards.
  [[nodiscard]] float Speed() const { return _speed; }
  void SetSpeed(float speed);
  [[nodiscard]] WrapMode Wrap() const { return _wrap; }
  void SetWrap(WrapMode wrap) { _wrap = wrap; }
  [[nodiscard]] bool IsPlaying() const { return _playing; }

 private:
  friend class Animation;
  std::string _name;
  std::shared_ptr<const AnimationClip> _clip;
  float _time = 0;
  float _speed = 1;
  WrapMode _wrap;
  bool _playing = false;
  bool _written = false;
};

class Animation : public Component, public Detail::AnimationDriven {
 public:
  // Adds a clip under `name` (the clip's asset name when empty). A clip or name already present
  // is refused (logged). Returns the new state, or null.
  AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = "");

  // Starts the named state from time 0, stopping the others. False (logged) for an unknown name.
  bool Play(std::string_view name);
  // Plays the default clip (the first one added when none is set).
  bool Play();
  void Stop();
  void Stop(std::string_view name);
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsPlaying(std::string_view name) const;
  // The state of a clip by name, or null (no error) when there is none.
  [[nodiscard]] AnimationState* State(std::string_view name);
  [[nodiscard]] std::size_t StateCount() const { return _states.size(); }

  // Samples every playing state at its present time, now (outside the animation phase).
  void Sample();

  bool PlayAutomatically = true;  // play the default clip on every activation
  bool IgnoreTimeScale = false;

  void Advance(double scaledDeltaTime, double unscaledDeltaTime) override;

  // Authored fields: the clips (states are made from them on creation, named after the clips).
  static void Describe(auto& t) {
    t.Field("_clips", &Animation::_clips)
        .Field("PlayAutomatically", &Animation::PlayAutomatically)
        .Field("IgnoreTimeScale", &Animation::IgnoreTimeScale);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::vector<std::shared_ptr<AnimationClip>> _clips;
  std::vector<std::unique_ptr<AnimationState>> _states;
  std::string _defaultClip;
  AnimationSystem* _system = nullptr;  // while registered
};

}  // namespace Engine
