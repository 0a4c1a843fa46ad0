/*
 * Builds one frame's draw data: Begin stores the camera and empties the buffers, items are then
 * opened and filled with triangles, quads or meshes, and Sort, called last, works out the drawing
 * order. Each shape goes through AddPolygon, which projects it, cuts it and hands the pieces to
 * EmitPolygon. Vertices and indices go into shared arrays in which an item is just a range, so
 * only the last item can grow. Cutting comes before the division by w, while straight
 * interpolation between vertices is still correct.
 */
#include "engine/render/WorldBuilder.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Color Multiply(const Color& a, const Color& b) {
  return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
}

// A triangle spread over more texture repeats than this is drawn with clamped coordinates
// instead of being split into thousands of pieces.
constexpr int MAX_CELLS_PER_AXIS = 32;

}  // namespace

void WorldBuilder::Begin(const Mat4& viewProjection, Vec2 screenSize, Vec3 cameraPosition, Quat cameraRotation) {
  _viewProjection = viewProjection;
  _screen = screenSize;
  _cameraPosition = cameraPosition;
  _cameraForward = cameraRotation * Math::FORWARD;
  _cameraRight = cameraRotation * Math::RIGHT;
  _cameraUp = cameraRotation * Math::UP;
  _items.clear();
  _order.clear();
  _vertices.clear();
  _indices.clear();
  _inItem = false;
}

// Opening an item closes the one before it, so their ranges can't overlap. A non-finite depth
// becomes 0 because a NaN would break the ordering Sort relies on.
void WorldBuilder::BeginItem(const Texture* texture, int sortOrder, float depth) {
  if (_inItem) EndItem();
  Item item;
  item.Texture = texture;
  item.SortOrder = sortOrder;
  item.Depth = std::isfinite(depth) ? depth : 0.0f;
  item.Sequence = static_cast<std::uint32_t>(_items.size());
  item.FirstVertex = static_cast<std::uint32_t>(_vertices.size());
  item.FirstIndex = static_cast<std::uint32_t>(_indices.size());
  _items.push_back(item);
  _inItem = true;
}

void WorldBuilder::EndItem() {
  if (!_inItem) return;
  Item& item = _items.back();
  item.VertexCount = static_cast<std::uint32_t>(_vertices.size()) - item.FirstVertex;
  item.IndexCount = static_cast<std::uint32_t>(_indices.size()) - item.FirstIndex;
  // An item whose triangles were all dropped or cut away is removed. The next item reuses its
  // Sequence, which keeps Sequence equal to the position in _items.
  if (item.IndexCount == 0) {
    _vertices.resize(item.FirstVertex);
    _items.pop_back();
  }
  _inItem = false;
}

// Keeps the part of a convex polygon where distance is >= 0, adding a vertex wherever an edge
// crosses zero. With da = 3 and db = -1, t is 0.75, three quarters of the way from a to b; the
// signs differ, so the divisor can't be zero. Each cut adds at most one vertex: a quad after the
// reveal, two depth and four cell cuts has at most 11, below MAX_POLY.
template <class Distance>
void WorldBuilder::ClipPolygon(Polygon& poly, Distance distance) {
  if (poly.Count == 0) return;
  Polygon out;
  for (int i = 0; i < poly.Count; ++i) {
    const ClipVertex& a = poly.V[i];
    const ClipVertex& b = poly.V[(i + 1) % poly.Count];
    float da = distance(a), db = distance(b);
    if (da >= 0 && out.Count < MAX_POLY) out.V[out.Count++] = a;
    if ((da >= 0) != (db >= 0) && out.Count < MAX_POLY) {
      float t = da / (da - db);
      ClipVertex m;
      m.Clip = a.Clip + (b.Clip - a.Clip) * t;
      m.Uv = a.Uv + (b.Uv - a.Uv) * t;
      m.RawV = a.RawV + (b.RawV - a.RawV) * t;
      m.Tint = Color::Lerp(a.Tint, b.Tint, t);
      out.V[out.Count++] = m;
    }
  }
  poly = out;
}

void WorldBuilder::AddTriangle(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c,
                               const TriangleOptions& options) {
  const WorldVertex* src[3] = {&a, &b, &c};
  AddPolygon(src, options);
}

void WorldBuilder::AddQuad(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c, const WorldVertex& d,
                           const TriangleOptions& options) {
  const WorldVertex* src[4] = {&a, &b, &c, &d};
  AddPolygon(src, options);
}

void WorldBuilder::AddPolygon(std::span<const WorldVertex* const> src, const TriangleOptions& options) {
  // Without an open item the shape starts one with no texture, which stays open for the shapes
  // that follow.
  if (!_inItem) BeginItem(nullptr, 0, 0);
  Polygon poly;
  for (const WorldVertex* v : src) {
    if (!Math::IsFinite(v->Position) || !Math::IsFinite(v->Uv)) return;
    ClipVertex& cv = poly.V[poly.Count++];
    cv.Clip = _viewProjection * Vec4(v->Position, 1.0f);
    cv.Uv = v->Uv * options.UvScale + options.UvOffset;
    // Taken before scale and offset, so texture tiling doesn't move the reveal edge.
    cv.RawV = v->Uv.y;
    cv.Tint = Multiply(v->Tint, options.Tint);
  }
  if (options.Reveal) {
    float p = options.RevealProgress;
    if (!(p > 0)) return;  // nothing revealed yet (NaN included)
    if (p < 1) ClipPolygon(poly, [p](const ClipVertex& v) { return p - v.RawV; });
  }
  // Depth 0..w is the visible range (near to far). Most polygons lie wholly inside it, and a cut
  // would give them back unchanged: they skip it.
  bool inside = true;
  for (int i = 0; i < poly.Count; ++i)
    inside = inside && poly.V[i].Clip.z >= 0 && poly.V[i].Clip.w - poly.V[i].Clip.z >= 0;
  // These cuts leave 0 <= z <= w, so nothing behind the camera reaches the division in
  // EmitPolygon.
  if (!inside) {
    ClipPolygon(poly, [](const ClipVertex& v) { return v.Clip.z; });
    ClipPolygon(poly, [](const ClipVertex& v) { return v.Clip.w - v.Clip.z; });
  }
  if (poly.Count < 3) return;

  Vec2 lo = poly.V[0].Uv, hi = poly.V[0].Uv;
  for (int i = 1; i < poly.Count; ++i) {
    lo = glm::min(lo, poly.V[i].Uv);
    hi = glm::max(hi, poly.V[i].Uv);
  }
  // The margin keeps rounding noise from opening a sliver of an extra cell: u from 0 to 1.00005
  // still gives u0 = 0 and u1 = 1, while 0 to 2.5 gives three cells.
  constexpr float EPS = 1e-4f;
  int u0 = static_cast<int>(std::floor(lo.x + EPS)), u1 = static_cast<int>(std::ceil(hi.x - EPS));
  int v0 = static_cast<int>(std::floor(lo.y + EPS)), v1 = static_cast<int>(std::ceil(hi.y - EPS));
  // A polygon with no extent on an axis, such as u = 1 throughout, would otherwise get zero cells
  // and vanish.
  u1 = std::max(u1, u0 + 1);
  v1 = std::max(v1, v0 + 1);
  if (u1 - u0 == 1 && v1 - v0 == 1) {
    EmitPolygon(poly, {static_cast<float>(u0), static_cast<float>(v0)});
    return;
  }
  if (u1 - u0 > MAX_CELLS_PER_AXIS || v1 - v0 > MAX_CELLS_PER_AXIS) {
    EmitPolygon(poly, {std::floor(lo.x), std::floor(lo.y)});
    return;
  }
  for (int cu = u0; cu < u1; ++cu) {
    for (int cv = v0; cv < v1; ++cv) {
      // Each cell cuts a fresh copy. A point on the border u = 1 ends up in both neighbours, as 1
      // in cell 0 and as 0 in cell 1, so the repeat has no gap.
      Polygon cell = poly;
      float fu = static_cast<float>(cu), fv = static_cast<float>(cv);
      ClipPolygon(cell, [fu](const ClipVertex& v) { return v.Uv.x - fu; });
      ClipPolygon(cell, [fu](const ClipVertex& v) { return fu + 1 - v.Uv.x; });
      ClipPolygon(cell, [fv](const ClipVertex& v) { return v.Uv.y - fv; });
      ClipPolygon(cell, [fv](const ClipVertex& v) { return fv + 1 - v.Uv.y; });
      // A slanted polygon can miss some cells of its bounding box entirely.
      if (cell.Count >= 3) EmitPolygon(cell, {fu, fv});
    }
  }
}

// Appends a convex polygon to the open item; cell is the whole-number uv corner subtracted to
// bring uvs into [0, 1]. Indices count from the item's FirstVertex, not from the start of the
// buffer.
void WorldBuilder::EmitPolygon(const Polygon& poly, Vec2 cell) {
  const Item& item = _items.back();
  auto base = static_cast<std::uint32_t>(_vertices.size()) - item.FirstVertex;
  for (int i = 0; i < poly.Count; ++i) {
    const ClipVertex& v = poly.V[i];
    float w = v.Clip.w != 0 ? v.Clip.w : 1e-6f;
    Vec2 ndc(v.Clip.x / w, v.Clip.y / w);
    DrawVertex out;
    out.Position = {(ndc.x * 0.5f + 0.5f) * _screen.x, (ndc.y * 0.5f + 0.5f) * _screen.y};
    out.Uv = glm::clamp(v.Uv - cell, Vec2(0), Vec2(1));
    out.Tint = v.Tint;
    _vertices.push_back(out);
  }
  // A fan around the first vertex: a quad gives 0-1-2 and 0-2-3. This is valid only because the
  // cuts keep polygons convex.
  for (int i = 1; i + 1 < poly.Count; ++i) {
    _indices.push_back(base);
    _indices.push_back(base + static_cast<std::uint32_t>(i));
    _indices.push_back(base + static_cast<std::uint32_t>(i + 1));
  }
}

void WorldBuilder::AddMesh(const Material& material, int sortOrder, float depth, std::span<const WorldVertex> vertices,
                           std::span<const std::uint32_t> indices) {
  TriangleOptions options;
  options.UvScale = material.MainTextureScale;
  options.UvOffset = material.MainTextureOffset;
  options.Tint = material.Color;
  if (material.Kind == MaterialKind::Reveal) {
    options.Reveal = true;
    options.RevealProgress = material.GetFloat(Material::PROGRESS);
  }
  auto addAll = [&](const TriangleOptions& o) {
    // Leftover indices that don't fill a triangle are ignored, and a triangle with an index out of
    // range is skipped without dropping the rest.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      std::uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
      if (ia >= vertices.size() || ib >= vertices.size() || ic >= vertices.size()) continue;
      AddTriangle(vertices[ia], vertices[ib], vertices[ic], o);
    }
  };
  BeginItem(material.MainTexture.get(), sortOrder, depth);
  addAll(options);
  EndItem();
  // The mask is a second item with the same sort order and depth, so its later Sequence draws it
  // over the main picture. It takes the main scale but neither the offset nor the material's
  // colour.
  if (material.Kind == MaterialKind::Mask) {
    std::shared_ptr<Texture> mask = material.GetTexture(Material::MASK_TEXTURE);
    if (!mask) return;
    TriangleOptions maskOptions;
    maskOptions.UvScale = material.MainTextureScale;
    Vec4 tint = material.HasProperty(Material::MASK_COLOR) ? material.GetVector(Material::MASK_COLOR) : Vec4(1);
    maskOptions.Tint = {tint.x, tint.y, tint.z, tint.w};
    BeginItem(mask.get(), sortOrder, depth);
    addAll(maskOptions);
    EndItem();
  }
}

void WorldBuilder::Sort() {
  if (_inItem) EndItem();
  _order.resize(_items.size());
  for (std::uint32_t i = 0; i < _order.size(); ++i) _order[i] = i;
  // Sequence differs between items, so no two compare equal and the unstable std::sort still gives
  // the same order each time.
  const auto before = [this](std::uint32_t a, std::uint32_t b) {
    const Item& x = _items[a];
    const Item& y = _items[b];
    if (x.SortOrder != y.SortOrder) return x.SortOrder < y.SortOrder;
    if (x.Depth != y.Depth) return x.Depth > y.Depth;
    return x.Sequence < y.Sequence;
  };
  // A flat scene often comes in drawing order already: one pass says so.
  if (!std::is_sorted(_order.begin(), _order.end(), before)) std::sort(_order.begin(), _order.end(), before);
}

}  // namespace Engine
