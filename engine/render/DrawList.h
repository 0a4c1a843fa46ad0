#pragma once
// Screen-space draw lists: what the UI toolkit (and other overlays) hand to the renderer each
// frame. Coordinates are window pixels with y growing upwards, origin at the bottom-left. The
// SDL backend draws the lists after the world, by ascending SortOrder (ties: submission order);
// the null backend discards them. A list is rebuilt every frame; nothing in it is kept.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Texture;

struct DrawVertex {
  Vec2 Position;  // window pixels, y up
  Vec2 Uv;        // texture coordinates, v up (0 = bottom row of the texture)
  Color Tint = Color::White();
};

// Half-open pixel rectangle [X, X + W) × [Y, Y + H), y up.
struct PixelRect {
  float X = 0, Y = 0, W = 0, H = 0;
  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= X && p.x < X + W && p.y >= Y && p.y < Y + H; }
};

enum class TextAlign : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAlign> {
  static constexpr std::pair<std::string_view, TextAlign> Values[] = {
      {"UpperLeft", TextAlign::UpperLeft},       {"UpperCenter", TextAlign::UpperCenter},
      {"UpperRight", TextAlign::UpperRight},     {"MiddleLeft", TextAlign::MiddleLeft},
      {"MiddleCenter", TextAlign::MiddleCenter}, {"MiddleRight", TextAlign::MiddleRight},
      {"LowerLeft", TextAlign::LowerLeft},       {"LowerCenter", TextAlign::LowerCenter},
      {"LowerRight", TextAlign::LowerRight}};
};

struct DrawText {
  std::string Text;
  float FontSize = 36;  // pixels
  Color Tint = Color::Black();
  PixelRect Rect;
  TextAlign Align = TextAlign::MiddleCenter;
  bool Wrap = true;
  bool Bold = false;  // DejaVu Sans Bold instead of the regular face
};

struct DrawCommand {
  // Textured triangles: Indices index into the list's vertices. A null texture draws flat colour.
  std::shared_ptr<Engine::Texture> Texture;
  std::uint32_t FirstIndex = 0;
  std::uint32_t IndexCount = 0;
  // A text run instead of triangles when TextIndex >= 0 (index into DrawList::Texts).
  std::int32_t TextIndex = -1;
  bool Clip = false;
  PixelRect ClipRect;
};

class DrawList {
 public:
  int SortOrder = 0;
  std::vector<DrawVertex> Vertices;
  std::vector<std::uint32_t> Indices;
  std::vector<DrawText> Texts;
  std::vector<DrawCommand> Commands;

  void Clear() {
    Vertices.clear();
    Indices.clear();
    Texts.clear();
    Commands.clear();
  }
  // Adds an axis-aligned quad with the given uv rectangle (u0, v0)-(u1, v1).
  void AddQuad(const PixelRect& rect, const std::shared_ptr<Engine::Texture>& texture, Color tint, Vec2 uvMin = {0, 0},
               Vec2 uvMax = {1, 1});
  void AddText(DrawText text);
};

}  // namespace Engine
