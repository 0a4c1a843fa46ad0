/*
 * Holds a graphic's colour and turns quads and triangle fans into vertices, indices and draw
 * commands. Both emitters call CommandFor before appending indices, because it takes the current
 * index count as a new command's start, and then raise IndexCount by what they added. Only the
 * last command can be extended, so geometry stays in call order.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Engine::Ui {

void Graphic::SetColor(Color color) {
  if (!std::isfinite(color.R) || !std::isfinite(color.G) || !std::isfinite(color.B) || !std::isfinite(color.A)) {
    Log::Error("Graphic.SetColor: rejected a non-finite colour on '{}'", Name());
    return;
  }
  _color = color;
}

Color Graphic::DrawColor() const {
  return {_color.R * _stateTint.R, _color.G * _stateTint.G, _color.B * _stateTint.B, _color.A * _stateTint.A};
}

// Reuses the last command only if it has no text index, no clip, the same texture, and ends
// exactly where the next index goes. The reference points into Commands and is good only until
// that vector grows.
DrawCommand& Graphic::CommandFor(DrawList& list, const std::shared_ptr<Texture>& texture) {
  auto first = static_cast<std::uint32_t>(list.Indices.size());
  if (!list.Commands.empty()) {
    DrawCommand& last = list.Commands.back();
    if (last.TextIndex < 0 && !last.Clip && last.Texture == texture && last.FirstIndex + last.IndexCount == first)
      return last;
  }
  DrawCommand& command = list.Commands.emplace_back();
  command.Texture = texture;
  command.FirstIndex = first;
  return command;
}

void Graphic::EmitQuad(DrawList& list, const std::shared_ptr<Texture>& texture, Vec2 pMin, Vec2 pMax, Vec2 uvMin,
                       Vec2 uvMax, Color tint) {
  DrawCommand& command = CommandFor(list, texture);
  auto base = static_cast<std::uint32_t>(list.Vertices.size());
  list.Vertices.push_back({{pMin.x, pMin.y}, {uvMin.x, uvMin.y}, tint});
  list.Vertices.push_back({{pMax.x, pMin.y}, {uvMax.x, uvMin.y}, tint});
  list.Vertices.push_back({{pMax.x, pMax.y}, {uvMax.x, uvMax.y}, tint});
  list.Vertices.push_back({{pMin.x, pMax.y}, {uvMin.x, uvMax.y}, tint});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.Indices.push_back(base + i);
  command.IndexCount += 6;
}

void Graphic::EmitFan(DrawList& list, const std::shared_ptr<Texture>& texture, const Vec2* points, const Vec2* uvs,
                      std::size_t count, Color tint) {
  // Returning before CommandFor keeps a degenerate fan from leaving an empty command.
  if (count < 3) return;
  DrawCommand& command = CommandFor(list, texture);
  auto base = static_cast<std::uint32_t>(list.Vertices.size());
  for (std::size_t i = 0; i < count; ++i) list.Vertices.push_back({points[i], uvs[i], tint});
  for (std::uint32_t i = 1; i + 1 < count; ++i) {
    list.Indices.push_back(base);
    list.Indices.push_back(base + i);
    list.Indices.push_back(base + i + 1);
  }
  // A fan of n points has n - 2 triangles: 5 points add 9 indices.
  command.IndexCount += static_cast<std::uint32_t>(3 * (count - 2));
}

}  // namespace Engine::Ui
