#pragma once
// Turns world-space triangles into window-pixel triangles for one frame: projection through the
// camera, clipping against the near and far planes, the reveal cut of Reveal materials, and
// texture repeat (the triangle is split at whole texture coordinates, because the backends only
// sample uvs in [0, 1]). Output is grouped into items (one texture, one sort key each) that
// RenderSystem sorts back to front. Buffers are reused from frame to frame.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Texture;
class Material;

struct WorldVertex {
  Vec3 Position;  // world space
  Vec2 Uv;
  Color Tint = Color::White();
};

class WorldBuilder {
 public:
  struct Item {
    const Engine::Texture* Texture = nullptr;
    int SortOrder = 0;
    float Depth = 0;
    std::uint32_t Sequence = 0;
    std::uint32_t FirstVertex = 0, VertexCount = 0;
    std::uint32_t FirstIndex = 0, IndexCount = 0;  // indices relative to FirstVertex
  };
  struct TriangleOptions {
    Vec2 UvScale{1, 1};
    Vec2 UvOffset{0, 0};
    Color Tint = Color::White();
    bool Reveal = false;
    float RevealProgress = 1;  // keeps the part with (untransformed) v <= this
  };

  void Begin(const Mat4& viewProjection, Vec2 screenSize, Vec3 cameraPosition, Quat cameraRotation);
  // Distance of a world point along the camera's forward axis (the back-to-front key).
  [[nodiscard]] float ViewDepth(const Vec3& world) const { return glm::dot(world - _cameraPosition, _cameraForward); }
  [[nodiscard]] Vec3 CameraPosition() const { return _cameraPosition; }
  // The camera's screen axes in the world (for camera-facing quads).
  [[nodiscard]] Vec3 CameraRight() const { return _cameraRight; }
  [[nodiscard]] Vec3 CameraUp() const { return _cameraUp; }

  void BeginItem(const Texture* texture, int sortOrder, float depth);
  // Non-finite vertices drop the triangle.
  void AddTriangle(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c, const TriangleOptions& options);
  // A planar convex quad a-b-c-d, kept as one polygon (four shared vertices, two triangles) so that
  // a backend can recognise a screen-aligned one as a rectangle copy.
  void AddQuad(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c, const WorldVertex& d,
               const TriangleOptions& options);
  void EndItem();

  // Draws an indexed mesh with a material (one item, two for Mask materials).
  void AddMesh(const Material& material, int sortOrder, float depth, std::span<const WorldVertex> vertices,
               std::span<const std::uint32_t> indices);

  // Back to front: ascending sort order, then farther first, then submission order.
  void Sort();
  [[nodiscard]] const std::vector<Item>& Items() const { return _items; }
  [[nodiscard]] const std::vector<std::uint32_t>& Order() const { return _order; }
  [[nodiscard]] const std::vector<DrawVertex>& Vertices() const { return _vertices; }
  [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return _indices; }

 private:
  struct ClipVertex {
    Vec4 Clip;
    Vec2 Uv;     // transformed
    float RawV;  // untransformed v, for the reveal cut
    Color Tint;
  };
  static constexpr int MAX_POLY = 16;
  struct Polygon {
    ClipVertex V[MAX_POLY];
    int Count = 0;
  };
  void AddPolygon(std::span<const WorldVertex* const> src, const TriangleOptions& options);
  template <class Distance>
  static void ClipPolygon(Polygon& poly, Distance distance);
  void EmitPolygon(const Polygon& poly, Vec2 cell);

  Mat4 _viewProjection{1.0f};
  Vec2 _screen{0, 0};
  Vec3 _cameraPosition{0};
  Vec3 _cameraForward{0, 0, 1};
  Vec3 _cameraRight{1, 0, 0};
  Vec3 _cameraUp{0, 1, 0};
  bool _inItem = false;
  std::vector<Item> _items;
  std::vector<std::uint32_t> _order;
  std::vector<DrawVertex> _vertices;
  std::vector<std::uint32_t> _indices;
};

}  // namespace Engine
