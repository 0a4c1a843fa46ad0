/*
 * Appends quads and text to a list of commands that keeps submission order. Quads share one vertex
 * and one index array, and each command refers to a range of indices or to one text entry.
 */
#include "engine/render/DrawList.h"

#include <utility>

namespace Engine {

void DrawList::AddQuad(const PixelRect& rect, const std::shared_ptr<Engine::Texture>& texture, Color tint, Vec2 uvMin,
                       Vec2 uvMax) {
  auto base = static_cast<std::uint32_t>(Vertices.size());
  Vertices.push_back({{rect.X, rect.Y}, {uvMin.x, uvMin.y}, tint});
  Vertices.push_back({{rect.X + rect.W, rect.Y}, {uvMax.x, uvMin.y}, tint});
  Vertices.push_back({{rect.X + rect.W, rect.Y + rect.H}, {uvMax.x, uvMax.y}, tint});
  Vertices.push_back({{rect.X, rect.Y + rect.H}, {uvMin.x, uvMax.y}, tint});
  auto first = static_cast<std::uint32_t>(Indices.size());
  // Offsets the two triangles by the vertices already present: the second quad has base 4 and gets
  // 4, 5, 6, 4, 6, 7.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) Indices.push_back(base + i);
  // Consecutive quads with the same texture and no clip share one command (one draw call).
  if (!Commands.empty()) {
    DrawCommand& last = Commands.back();
    // Only the last command is considered, so a quad never moves ahead of text or another texture
    // submitted in between.
    if (last.TextIndex < 0 && !last.Clip && last.Texture == texture && last.FirstIndex + last.IndexCount == first) {
      last.IndexCount += 6;
      return;
    }
  }
  DrawCommand command;
  command.Texture = texture;
  command.FirstIndex = first;
  command.IndexCount = 6;
  Commands.push_back(std::move(command));
}

void DrawList::AddText(DrawText text) {
  DrawCommand command;
  // The index is read before the push, when the size equals the new entry's position.
  command.TextIndex = static_cast<std::int32_t>(Texts.size());
  Texts.push_back(std::move(text));
  Commands.push_back(std::move(command));
}

}  // namespace Engine
