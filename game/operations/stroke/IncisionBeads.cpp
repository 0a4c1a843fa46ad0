#include "game/operations/stroke/IncisionBeads.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each bead a little different: its share of the full size and its side of the cut.
constexpr std::array<float, 7> BEAD_SIZES = {0.8f, 1.0f, 0.7f, 0.95f, 0.75f, 0.9f, 0.65f};
constexpr std::array<float, 5> BEAD_SIDES = {0.6f, -0.8f, 0.9f, -0.5f, 0.3f};

}  // namespace

void IncisionBeads::SetProgress(float progress) {
  if (std::isfinite(progress)) _target = std::max(_target, std::clamp(progress, 0.0f, 1.0f));
}

void IncisionBeads::Finish() {
  _target = 1 + std::max(_growth, 0.0f);
}

void IncisionBeads::OnUpdate() {
  const float step = std::max(_growRate, 0.0f) * Engine::Time::DeltaTime();
  _shown = std::min(_target, _shown + step);
}

float IncisionBeads::BeadPlace(int index) const {
  if (index < 0 || index >= BeadCount()) return 0;
  return (static_cast<float>(index) + 0.5f) / static_cast<float>(BeadCount());
}

float IncisionBeads::BeadSize(int index) const {
  if (index < 0 || index >= BeadCount()) return 0;
  const float passed = _shown - BeadPlace(index);
  if (passed <= 0) return 0;
  const float grown = _growth > 0 ? std::min(passed / _growth, 1.0f) : 1.0f;
  return _size * BEAD_SIZES[static_cast<std::size_t>(index) % BEAD_SIZES.size()] * grown;
}

void IncisionBeads::BuildGeometry(Engine::WorldBuilder& builder) {
  if (!_sprite || BeadCount() == 0) return;
  const Engine::Transform& t = GetTransform();
  const Engine::Mat4& m = t.LocalToWorldMatrix();
  const Engine::Vec2 uv0 = _sprite->UvMin(), uv1 = _sprite->UvMax();
  const Engine::Color tint = _material.Color;
  const auto world = [&m](float x, float z) { return Engine::Vec3(m * Engine::Vec4(x, 0.002f, z, 1)); };
  // Every bead every frame, those not welled up yet as a point that covers no pixel: the frame's
  // geometry keeps its size as they grow, so the cut's frames need no more room than its first.
  builder.BeginItem(_sprite->Texture.get(), _sortingOrder, builder.ViewDepth(t.Position()));
  // Sizes are in the world: a strip stretched along its length keeps round beads.
  const float across = glm::length(Engine::Vec3(m[0])), along = glm::length(Engine::Vec3(m[2]));
  const float perX = across > 1e-6f ? 1 / across : 1, perZ = along > 1e-6f ? 1 / along : 1;
  for (int i = 0; i < BeadCount(); ++i) {
    const float half = BeadSize(i) * 0.5f;
    const float x = _spread * BEAD_SIDES[static_cast<std::size_t>(i) % BEAD_SIDES.size()] * perX;
    const float z = BeadPlace(i) * _length;
    const float hx = half * perX, hz = half * perZ;
    builder.AddQuad({world(x - hx, z - hz), {uv0.x, uv0.y}, tint}, {world(x + hx, z - hz), {uv1.x, uv0.y}, tint},
                    {world(x + hx, z + hz), {uv1.x, uv1.y}, tint}, {world(x - hx, z + hz), {uv0.x, uv1.y}, tint}, {});
  }
  builder.EndItem();
}
