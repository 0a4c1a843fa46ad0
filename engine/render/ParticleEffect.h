#pragma once
// Particle effects: bursts and continuous emission of camera-facing quads with a lifetime, a
// start speed, size and colour over their life, gravity and the pull of force fields. Particles
// live in world space (they stay where they were emitted when the object moves) and are simulated
// in the object's OnLateUpdate on scaled game time, from the effect's own seeded generator, so a
// run with the same seed is the same run. The pool is allocated once (MaxParticles); nothing is
// allocated per frame.
//
// Play, Stop and Clear apply to the child effects too unless told otherwise. Stop with
// StopEmitting lets live particles fade out; StopEmittingAndClear removes them at once.
// Particles are drawn with the renderer's material; without a main texture they are soft discs.

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldBuilder.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class ParticleStopBehavior : std::uint8_t { StopEmitting, StopEmittingAndClear };

class RenderSystem;

struct ParticleBurst {
  float Time = 0;  // seconds into the cycle
  int Count = 10;
  static void Describe(auto& t) { t.Field("Time", &ParticleBurst::Time).Field("Count", &ParticleBurst::Count); }
};

class ParticleEffect : public Renderer {
 public:
  static constexpr int MAX_PARTICLES_LIMIT = 100000;

  float Duration = 1;  // seconds of one emission cycle
  bool Looping = false;
  bool PlayOnAwake = true;
  float StartLifetime = 1;
  float StartSpeed = 2;
  float StartSize = 0.2f;
  Color StartColor = Color::White();
  // Over each particle's life, size goes from 1 × to EndSizeMultiplier × and the colour is
  // multiplied by a tint going from white to EndTint (alpha 0 by default: particles fade).
  float EndSizeMultiplier = 1;
  Color EndTint = Color::White().WithAlpha(0);
  float EmissionRate = 10;  // particles per second while emitting
  std::vector<ParticleBurst> Bursts;
  float ShapeRadius = 0;  // particles start inside a sphere of this radius around the object
  float ConeAngle = 25;   // degrees around the object's forward axis; 180 emits in all directions
  Vec3 Gravity{0, 0, 0};  // world units per second squared
  // 0: a seed is drawn from the runtime's generator at the first emission.
  std::uint64_t Seed = 0;

  [[nodiscard]] int MaxParticles() const { return _maxParticles; }
  // Clamped to [1, MAX_PARTICLES_LIMIT]; live particles beyond the new limit are dropped.
  void SetMaxParticles(int count);

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Emitting, or particles still alive.
  [[nodiscard]] bool IsPlaying() const { return _emitting || !_particles.empty(); }
  [[nodiscard]] bool IsEmitting() const { return _emitting; }
  [[nodiscard]] int ParticleCount() const { return static_cast<int>(_particles.size()); }
  // Advances the simulation by `seconds` (OnLateUpdate calls it with the frame's game time).
  void Simulate(float seconds);

  struct Particle {
    Vec3 Position;
    Vec3 Velocity;
    float Age;
    float Lifetime;
    float Size;
    Color Tint;
  };
  [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }

  void BuildGeometry(WorldBuilder& builder) override;

  template <class T>
  static void Describe(T& t) {
    t.Field("Duration", &ParticleEffect::Duration)
        .Field("Looping", &ParticleEffect::Looping)
        .Field("PlayOnAwake", &ParticleEffect::PlayOnAwake)
        .Field("StartLifetime", &ParticleEffect::StartLifetime)
        .Field("StartSpeed", &ParticleEffect::StartSpeed)
        .Field("StartSize", &ParticleEffect::StartSize)
        .Field("StartColor", &ParticleEffect::StartColor)
        .Field("EndSizeMultiplier", &ParticleEffect::EndSizeMultiplier)
        .Field("EndTint", &ParticleEffect::EndTint)
        .Field("EmissionRate", &ParticleEffect::EmissionRate)
        .Field("Bursts", &ParticleEffect::Bursts)
        .Field("ShapeRadius", &ParticleEffect::ShapeRadius)
        .Field("ConeAngle", &ParticleEffect::ConeAngle)
        .Field("Gravity", &ParticleEffect::Gravity)
        .Field("Seed", &ParticleEffect::Seed)
        .Field("_maxParticles", &ParticleEffect::_maxParticles);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnLateUpdate() override;

 private:
  void CollectChildren();
  void EmitBurstsBetween(float from, float to);

  int _maxParticles = 1000;
  std::vector<Particle> _particles;
  std::vector<ParticleEffect*> _children;  // scratch for Play/Stop/Clear
  std::vector<WorldVertex> _vertices;
  std::vector<std::uint32_t> _indices;
  RandomGenerator _random;
  bool _emitting = false;
  bool _playedOnAwake = false;
  bool _awakePending = false;
  bool _seeded = false;
  float _cycleTime = 0;
  float _emitCarry = 0;
};

// Pulls particles towards its object's position (pushes them away with a negative Strength)
// within Range world units. It follows its object; every active field acts on every effect.
class ParticleForceField : public Component {
 public:
  float Strength = 5;  // world units per second squared at any distance inside Range
  float Range = 1;

  template <class T>
  static void Describe(T& t) {
    t.Field("Strength", &ParticleForceField::Strength).Field("Range", &ParticleForceField::Range);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  RenderSystem* _system = nullptr;  // the one it registered with while active
};

}  // namespace Engine
