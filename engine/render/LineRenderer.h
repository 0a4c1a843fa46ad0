#pragma once
// Lines and trails: strips of quads that face the camera, drawn with the renderer's material.
//
// LineRenderer draws through a list of points (world space by default, else the object's local
// space), Width wide (StartWidth at the first point, EndWidth at the last), coloured from
// StartColor to EndColor. Texture coordinates run along the line: Stretch maps the whole line to
// u 0..1, Tile gives one repeat per world unit; the material's texture scale and offset apply
// after that and the texture repeats (a growing offset makes it crawl along the line).
// Non-finite points are rejected (logged) and the previous point is kept.

#include "engine/render/Renderer.h"
#include "engine/render/WorldBuilder.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class LineTextureMode : std::uint8_t { Stretch, Tile };

// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<LineTextureMode> {
  static constexpr std::pair<std::string_view, LineTextureMode> Values[] = {{"Stretch", LineTextureMode::Stretch},
                                                                            {"Tile", LineTextureMode::Tile}};
};

// The strip geometry shared by lines and trails.
class StripGeometry {
 public:
  struct Point {
    Vec3 Position;
    float Width;
    Color Tint;
    float U;
  };
  // Appends the camera-facing strip through `points` to the builder as one item.
  void Build(WorldBuilder& builder, const Material& material, int sortOrder, std::span<const Point> points);

 private:
  std::vector<WorldVertex> _vertices;
  std::vector<std::uint32_t> _indices;
};

class LineRenderer : public Renderer {
 public:
  [[nodiscard]] int PositionCount() const { return static_cast<int>(_positions.size()); }
  // New points are at the origin; negative counts are rejected (logged).
  void SetPositionCount(int count);
  void SetPosition(int index, const Vec3& position);
  [[nodiscard]] Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> positions);

  bool UseWorldSpace = true;
  float StartWidth = 0.1f;
  float EndWidth = 0.1f;
  void SetWidth(float width) {
    StartWidth = width;
    EndWidth = width;
  }
  Color StartColor = Color::White();
  Color EndColor = Color::White();
  LineTextureMode TextureMode = LineTextureMode::Stretch;

  void BuildGeometry(WorldBuilder& builder) override;

  template <class T>
  static void Describe(T& t) {
    t.Field("_positions", &LineRenderer::_positions)
        .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
        .Field("StartWidth", &LineRenderer::StartWidth)
        .Field("EndWidth", &LineRenderer::EndWidth)
        .Field("StartColor", &LineRenderer::StartColor)
        .Field("EndColor", &LineRenderer::EndColor)
        .Field("TextureMode", &LineRenderer::TextureMode);
  }

 private:
  std::vector<Vec3> _positions;
  std::vector<StripGeometry::Point> _points;
  StripGeometry _strip;
};

// Leaves a fading strip behind its object while it moves. A point is added when the object has
// moved MinVertexDistance from the last one; points live Time seconds of game time. Width and
// colour run from the newest point (StartWidth, StartColor) to the oldest (EndWidth, EndColor).
// At most MAX_POINTS points are kept (the oldest go first).
class TrailRenderer : public Renderer {
 public:
  static constexpr int MAX_POINTS = 512;

  TrailRenderer() { _points.reserve(MAX_POINTS); }

  float Time = 5;
  float MinVertexDistance = 0.1f;
  float StartWidth = 0.1f;
  float EndWidth = 0;
  Color StartColor = Color::White();
  Color EndColor = Color::White().WithAlpha(0);
  // While false no new points are added (old ones still fade out).
  bool Emitting = true;

  // Removes every point: the trail starts again from where the object is now.
  void Clear() { _points.clear(); }
  [[nodiscard]] int PositionCount() const { return static_cast<int>(_points.size()); }
  [[nodiscard]] Vec3 GetPosition(int index) const;

  void BuildGeometry(WorldBuilder& builder) override;

  template <class T>
  static void Describe(T& t) {
    t.Field("Time", &TrailRenderer::Time)
        .Field("MinVertexDistance", &TrailRenderer::MinVertexDistance)
        .Field("StartWidth", &TrailRenderer::StartWidth)
        .Field("EndWidth", &TrailRenderer::EndWidth)
        .Field("StartColor", &TrailRenderer::StartColor)
        .Field("EndColor", &TrailRenderer::EndColor)
        .Field("Emitting", &TrailRenderer::Emitting);
  }

 protected:
  void OnLateUpdate() override;

 private:
  struct TrailPoint {
    Vec3 Position;
    double BornAt;
  };
  std::vector<TrailPoint> _points;
  std::vector<StripGeometry::Point> _strip;
  StripGeometry _geometry;
};

}  // namespace Engine
