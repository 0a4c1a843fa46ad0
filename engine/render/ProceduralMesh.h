#pragma once
// Gives the MeshRenderer on its object one of the built-in shapes (Mesh::Quad, Disc, Strip), so a
// scene can use them without a mesh file. The mesh is built on creation and belongs to that
// renderer alone. _size is (width, depth) for a quad, (radius, unused) for a disc and (length,
// width) for a strip; _segments counts the disc's segments or the strip's quads.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace Engine {

enum class MeshShape : std::uint8_t { Quad, Disc, Strip };

// Authored names (the primary template is in engine/authoring/TypeBuilder.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<MeshShape> {
  static constexpr std::pair<std::string_view, MeshShape> Values[] = {
      {"Quad", MeshShape::Quad}, {"Disc", MeshShape::Disc}, {"Strip", MeshShape::Strip}};
};

class ProceduralMesh : public Component {
 public:
  static void Describe(auto& t) {
    t.Field("_shape", &ProceduralMesh::_shape)
        .Field("_size", &ProceduralMesh::_size)
        .Field("_segments", &ProceduralMesh::_segments);
  }

 protected:
  void OnCreate() override;

 private:
  MeshShape _shape = MeshShape::Quad;
  Vec2 _size{1, 1};
  int _segments = 16;
};

}  // namespace Engine
