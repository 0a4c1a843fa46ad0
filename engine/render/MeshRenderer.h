#pragma once
// Draws a triangle mesh (built in: Mesh::Quad, Disc, Strip; or a mesh file) with this renderer's
// material, in the object's transform. An empty mesh draws nothing; a malformed one (indices out
// of range, non-finite vertices, wrong uv count) logs one error when it is set and draws nothing.
//
// A faded span (SetFadedSpan) draws the vertices whose texture v lies between two values at a
// fraction of the alpha, blending over one row of a strip at its edges: a cut along a strip
// closing stretch by stretch, say.

#include "engine/core/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldBuilder.h"

#include <memory>
#include <vector>

namespace Engine {

class MeshRenderer : public Renderer {
 public:
  [[nodiscard]] const std::shared_ptr<Engine::Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Engine::Mesh> mesh);
  // Call after changing the vertices of the current mesh in place, so it is checked again.
  void MeshChanged() { _checked = false; }

  // from and to are clamped to [0, 1]; an empty span (to <= from) draws the mesh as usual.
  void SetFadedSpan(float from, float to, float alpha);
  void ClearFadedSpan() { SetFadedSpan(0, 0, 1); }
  [[nodiscard]] float FadedFrom() const { return _fadeFrom; }
  [[nodiscard]] float FadedTo() const { return _fadeTo; }
  [[nodiscard]] float FadedAlpha() const { return _fadeAlpha; }

  void BuildGeometry(WorldBuilder& builder) override;

  template <class T>
  static void Describe(T& t) {
    t.Field("_mesh", &MeshRenderer::_mesh);
  }

 private:
  bool Check();

  std::shared_ptr<Engine::Mesh> _mesh;
  bool _checked = false;
  bool _valid = false;
  std::vector<WorldVertex> _scratch;
  float _fadeFrom = 0, _fadeTo = 0, _fadeAlpha = 1;
};

}  // namespace Engine
