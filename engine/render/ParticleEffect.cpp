/*
 * Runs a pool of particles from emission to drawing. Play, bursts and the continuous rate all feed
 * Emit, the one place where particles are created; Simulate ages and moves the live ones, then
 * emits more; BuildGeometry turns the pool into quads. OnLateUpdate drives this, starting a
 * pending automatic play before it simulates. _emitting gates only the emission made by Simulate,
 * so live particles go on ageing after a stop. Force fields register with the render system while
 * active, and Simulate reads them from there.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// A white disc whose alpha falls off towards the rim: the default particle picture.
const Texture* SoftDisc() {
  static const std::shared_ptr<Texture> DISC = [] {
    constexpr int SIZE = 32;
    auto texture = std::make_shared<Texture>(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) {
        // Maps pixel centres to -1..1 across the disc: x = 0 gives -0.96875 and x = 31 gives
        // 0.96875.
        float dx = (x + 0.5f) / SIZE * 2 - 1, dy = (y + 0.5f) / SIZE * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        // Alpha stays 1 up to r = 0.6, is 0.5 at r = 0.8 and reaches 0 at the rim, so the corners
        // are clear.
        texture->SetPixel(x, y, Color::White().WithAlpha(Math::Clamp01((1 - r) * 2.5f)));
      }
    return texture;
  }();
  return DISC.get();
}

// Draws points in the enclosing cube until one falls inside the sphere, which keeps the spread
// uniform. The tries are capped at 16, after which the centre is used.
Vec3 RandomInUnitSphere(RandomGenerator& random) {
  for (int i = 0; i < 16; ++i) {
    Vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1) return p;
  }
  return Vec3(0);
}

}  // namespace

void ParticleEffect::SetMaxParticles(int count) {
  _maxParticles = std::clamp(count, 1, MAX_PARTICLES_LIMIT);
  if (static_cast<int>(_particles.size()) > _maxParticles) _particles.resize(static_cast<std::size_t>(_maxParticles));
  _particles.reserve(static_cast<std::size_t>(_maxParticles));
}

void ParticleEffect::OnCreate() {
  Renderer::OnCreate();
  // Authored data writes _maxParticles directly, so passing it through its own setter applies the
  // clamp and reserves the pool.
  SetMaxParticles(_maxParticles);
}

void ParticleEffect::OnActivate() {
  Renderer::OnActivate();
  // Played at the first simulated frame, so settings made right after AddComponent count.
  if (!_playedOnAwake) _awakePending = true;
}

void ParticleEffect::CollectChildren() {
  _children.clear();
  Owner().GetComponentsInChildren<ParticleEffect>(_children, true);
}

void ParticleEffect::Play(bool withChildren) {
  if (withChildren) {
    CollectChildren();
    // Passing false makes each effect act on itself alone; passing true would collect again and
    // could change _children during this loop.
    for (ParticleEffect* effect : _children) effect->Play(false);
    return;
  }
  // Playing while already emitting changes nothing: the cycle isn't restarted.
  if (_emitting) return;
  _emitting = true;
  _cycleTime = 0;
  _emitCarry = 0;
  // The lower bound is exclusive, so starting from -1 lets a burst at time 0 fire.
  EmitBurstsBetween(-1, 0);
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
  if (withChildren) {
    CollectChildren();
    for (ParticleEffect* effect : _children) effect->Stop(false, behavior);
    return;
  }
  _emitting = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
}

void ParticleEffect::Clear(bool withChildren) {
  if (withChildren) {
    CollectChildren();
    for (ParticleEffect* effect : _children) effect->Clear(false);
    return;
  }
  _particles.clear();
}

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  // Seeding happens once, at the first emission; a later change to Seed has no effect.
  if (!_seeded) {
    _seeded = true;
    // Unseeded effects draw their seed from their runtime (or from the current one while detached).
    Runtime* runtime = FindRuntime();
    _random.Seed(Seed != 0 ? Seed : (runtime != nullptr ? *runtime : Runtime::Current()).GetRandom().Next());
  }
  const Transform& t = GetTransform();
  Vec3 origin = t.Position();
  Quat rotation = t.Rotation();
  float cone = std::clamp(std::isfinite(ConeAngle) ? ConeAngle : 0.0f, 0.0f, 180.0f) * Math::DEG_TO_RAD;
  float radius = std::isfinite(ShapeRadius) ? std::max(ShapeRadius, 0.0f) : 0.0f;
  float lifetime = std::isfinite(StartLifetime) ? StartLifetime : 0.0f;
  if (lifetime <= 0) return;
  // Once the pool is full, the rest of the count is dropped.
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
    // Uniform direction inside the cone around +z.
    float cosTheta = Math::Lerp(1.0f, std::cos(cone), _random.Value());
    // The max keeps a tiny negative rounding result out of the square root.
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    float phi = _random.Range(0.0f, 6.2831853f);
    Vec3 direction = rotation * Vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Particle p;
    p.Position = origin + RandomInUnitSphere(_random) * radius;
    p.Velocity = direction * (std::isfinite(StartSpeed) ? StartSpeed : 0.0f);
    p.Age = 0;
    p.Lifetime = lifetime;
    p.Size = std::isfinite(StartSize) ? std::max(StartSize, 0.0f) : 0.0f;
    p.Tint = StartColor;
    _particles.push_back(p);
  }
}

// The interval excludes from and includes to, so adjoining steps fire a burst on their shared
// boundary once.
void ParticleEffect::EmitBurstsBetween(float from, float to) {
  for (const ParticleBurst& burst : Bursts)
    if (burst.Time > from && burst.Time <= to) Emit(burst.Count);
}

void ParticleEffect::Simulate(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  // Age and move the live particles first, so the ones emitted below start at age 0.
  const Runtime* runtime = FindRuntime();
  const auto* system = runtime != nullptr ? runtime->FindService<RenderSystem>() : nullptr;
  for (std::size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.Age += seconds;
    if (p.Age >= p.Lifetime) {
      // Fills the gap with the last particle instead of shifting the rest, so order isn't kept.
      // The index stays put because the moved particle still needs its update.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    Vec3 acceleration = Gravity;
    if (system != nullptr) {
      for (const ParticleForceField* field : system->ForceFields()) {
        Vec3 toField = field->GetTransform().Position() - p.Position;
        float distance = glm::length(toField);
        // The lower limit avoids dividing by a near-zero distance. Dividing normalises the
        // direction, so the pull is equally strong anywhere in Range.
        if (distance > 1e-5f && distance <= field->Range) acceleration += toField / distance * field->Strength;
      }
    }
    // Velocity is updated first, so the position step already uses the new velocity.
    p.Velocity += acceleration * seconds;
    p.Position += p.Velocity * seconds;
    ++i;
  }
  if (!_emitting) return;
  float duration = std::isfinite(Duration) && Duration > 0 ? Duration : 0.0f;
  float from = _cycleTime;
  float to = _cycleTime + seconds;
  if (duration > 0 && to >= duration) {
    // With Duration 1, a step of 0.3 from 0.9 fires bursts in (0.9, 1]; a looping effect then
    // wraps to 0.2 and fires those up to 0.2, including time 0.
    EmitBurstsBetween(from, duration);
    if (Looping) {
      to = std::fmod(to, duration);
      EmitBurstsBetween(-1, to);
    } else {
      to = duration;
      _emitting = false;
    }
  } else {
    EmitBurstsBetween(from, to);
  }
  _cycleTime = to;
  float rate = std::isfinite(EmissionRate) ? std::max(EmissionRate, 0.0f) : 0.0f;
  // Carries fractions between steps: at rate 10 and steps of 0.016 each adds 0.16, so the seventh
  // reaches 1.12, emits one particle and keeps 0.12.
  _emitCarry += rate * seconds;
  int whole = static_cast<int>(_emitCarry);
  _emitCarry -= static_cast<float>(whole);
  Emit(whole);
}

void ParticleEffect::OnLateUpdate() {
  if (_awakePending) {
    _awakePending = false;
    // Set even when PlayOnAwake is false, so a later reactivation doesn't trigger an automatic
    // play.
    _playedOnAwake = true;
    if (PlayOnAwake) Play(false);
  }
  Simulate(Time::DeltaTime());
}

void ParticleEffect::BuildGeometry(WorldBuilder& builder) {
  if (_particles.empty()) return;
  _vertices.resize(_particles.size() * 4);
  _indices.resize(_particles.size() * 6);
  // Half axes make size the full edge length: a size of 0.2 reaches 0.1 to each side of the
  // centre.
  Vec3 right = builder.CameraRight() * 0.5f, up = builder.CameraUp() * 0.5f;
  Vec3 centre(0);
  for (std::size_t i = 0; i < _particles.size(); ++i) {
    const Particle& p = _particles[i];
    float life = Math::Clamp01(p.Age / p.Lifetime);
    float size = p.Size * Math::Lerp(1.0f, EndSizeMultiplier, life);
    Color over = Color::Lerp(Color::White(), EndTint, life);
    Color tint{p.Tint.R * over.R, p.Tint.G * over.G, p.Tint.B * over.B, p.Tint.A * over.A};
    Vec3 r = right * size, u = up * size;
    WorldVertex* v = &_vertices[i * 4];
    v[0] = {p.Position - r - u, {0, 0}, tint};
    v[1] = {p.Position + r - u, {1, 0}, tint};
    v[2] = {p.Position + r + u, {1, 1}, tint};
    v[3] = {p.Position - r + u, {0, 1}, tint};
    auto b = static_cast<std::uint32_t>(i * 4);
    std::uint32_t* idx = &_indices[i * 6];
    // Two triangles, 0-1-2 and 0-2-3, share the quad's diagonal; b shifts them to this particle's
    // four vertices.
    idx[0] = b, idx[1] = b + 1, idx[2] = b + 2, idx[3] = b, idx[4] = b + 2, idx[5] = b + 3;
    centre += p.Position;
  }
  // The whole effect is one item, sorted by the depth of its particles' mean position.
  centre /= static_cast<float>(_particles.size());
  if (_material.MainTexture) {
    builder.AddMesh(_material, _sortingOrder, builder.ViewDepth(centre), _vertices, _indices);
    return;
  }
  WorldBuilder::TriangleOptions options;
  // This path doesn't hand the material to the builder, so its colour is passed as the tint.
  options.Tint = _material.Color;
  builder.BeginItem(SoftDisc(), _sortingOrder, builder.ViewDepth(centre));
  for (std::size_t i = 0; i + 3 < _vertices.size(); i += 4)
    builder.AddQuad(_vertices[i], _vertices[i + 1], _vertices[i + 2], _vertices[i + 3], options);
  builder.EndItem();
}

void ParticleForceField::OnActivate() {
  _system = &GetRuntime().Service<RenderSystem>();
  _system->AddForceField(*this);
}

void ParticleForceField::OnDeactivate() {
  // Uses the pointer kept at activation, so the field leaves the same system it joined.
  if (_system != nullptr) _system->RemoveForceField(*this);
  _system = nullptr;
}

}  // namespace Engine
