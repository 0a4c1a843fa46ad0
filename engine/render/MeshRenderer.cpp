/*
 * Turns a mesh into world-space vertices with texture coordinates and tint, and hands them to the
 * WorldBuilder with the material and sorting order. Check caches the verdict on the mesh, so
 * building a frame does not validate it again until SetMesh or MeshChanged resets it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void MeshRenderer::SetMesh(std::shared_ptr<Engine::Mesh> mesh) {
  _mesh = std::move(mesh);
  _checked = false;
  Check();
}

bool MeshRenderer::Check() {
  if (_checked) return _valid;
  // Set before validating, so a malformed mesh is logged once and not at every build.
  _checked = true;
  _valid = false;
  if (!_mesh) return false;
  std::string error;
  if (!_mesh->Validate(error)) {
    Log::Error("MeshRenderer on '{}': mesh '{}' is not drawn: {}", Name(), _mesh->AssetPath(), error);
    return false;
  }
  _valid = true;
  return true;
}

// One non-finite argument rejects the whole call and keeps the previous span.
void MeshRenderer::SetFadedSpan(float from, float to, float alpha) {
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(alpha)) return;
  _fadeFrom = std::clamp(from, 0.0f, 1.0f);
  _fadeTo = std::clamp(to, 0.0f, 1.0f);
  _fadeAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

void MeshRenderer::BuildGeometry(WorldBuilder& builder) {
  if (!Check() || _mesh->Triangles.empty()) return;
  const Transform& t = GetTransform();
  const Mat4& m = t.LocalToWorldMatrix();
  _scratch.resize(_mesh->Vertices.size());
  bool hasUv = _mesh->Uvs.size() == _mesh->Vertices.size();
  for (std::size_t i = 0; i < _scratch.size(); ++i) {
    _scratch[i].Position = Vec3(m * Vec4(_mesh->Vertices[i], 1.0f));
    _scratch[i].Uv = hasUv ? _mesh->Uvs[i] : Vec2(0);
    _scratch[i].Tint = Color::White();
    // A hair of slack, so a row exactly at the span's end counts as inside it.
    if (_fadeTo > _fadeFrom && _scratch[i].Uv.y >= _fadeFrom - 1e-4f && _scratch[i].Uv.y <= _fadeTo + 1e-4f)
      _scratch[i].Tint.A = _fadeAlpha;
  }
  // Depth is taken at the object's origin, so the whole mesh sorts as one item.
  builder.AddMesh(_material, _sortingOrder, builder.ViewDepth(t.Position()), _scratch, _mesh->Triangles);
}

}  // namespace Engine
