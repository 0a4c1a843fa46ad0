#include "engine/render/SdlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/SoftwareTriangles.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/render/MediaFunctions.inc"

namespace Engine {

namespace {

// std::round without the library call: a float plus a half is exact in double, so this rounds
// halves away from zero exactly as std::round does. Floats of 2^23 and more are whole already
// (and NaN stays NaN).
float RoundHalfAway(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;
  const double d = static_cast<double>(v);
  // Truncating d + 0.5 is floor(d + 0.5) for d >= 0, and negatives take the mirrored path, so the
  // rounding the check warns about (halves of negatives) cannot happen here.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  return static_cast<float>(d >= 0 ? static_cast<std::int64_t>(d + 0.5) : -static_cast<std::int64_t>(0.5 - d));
}

std::uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(RoundHalfAway(v * 255.0f));
}

// Textures are kept in the layout the software renderer blends from fastest; every SDL renderer
// takes it.
constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;
// Off-screen frames are drawn in the format of a window surface (X11's 24-bit visual, SDL's
// off-screen windows): its blitters blend ARGB8888 onto it faster than onto another ARGB8888
// surface, and a frame has no use for an alpha channel of its own.
constexpr Uint32 OFFSCREEN_FORMAT = SDL_PIXELFORMAT_RGB888;

// How far (in pixels) a corner may be from the rectangle's edge and still count as on it: the
// projection of an axis-aligned quad lands a few ulps off the exact corners.
constexpr float RECT_EPSILON = 1.0f / 64.0f;

// Cached resources not drawn for this many frames are released.
constexpr std::uint64_t EVICT_AFTER_FRAMES = 120;

std::size_t TextKey(const DrawText& text, int size, float wrap) {
  std::size_t h = std::hash<std::string_view>{}(text.Text);
  h ^= std::hash<int>{}(size * 2 + (text.Bold ? 1 : 0)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<float>{}(wrap) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// SDL's software renderer sets a textured triangle up with the product of a texel coordinate and
// the triangle's area (in its half-pixel fixed point, so four times the pixel area) in 32-bit
// integers. A triangle over much of a large picture (a table or torso at 1080 × 1920) with a
// texture a few hundred texels wide overflows it: the texture comes out shifted, doubled or cut
// off. Such draws are split into smaller triangles first, every triangle of the draw alike, so
// edges shared inside the draw keep the same points and no cracks open.
constexpr double SOFTWARE_PRODUCT_LIMIT = 1.5e9;  // below 2^31 with room for SDL's rounding
constexpr int MAX_SPLIT_LEVELS = 8;

// How many times each triangle must be cut in four for the software renderer.
int SoftwareSplitLevels(const float* xy, const float* uv, const int* indices, int indexCount, int texW, int texH) {
  int levels = 0;
  for (int t = 0; t + 2 < indexCount; t += 3) {
    // Vertex indices as offsets (the caller checked them against the vertex count).
    const auto a = static_cast<std::size_t>(indices[t]), b = static_cast<std::size_t>(indices[t + 1]),
               c = static_cast<std::size_t>(indices[t + 2]);
    const double area = 4 * std::abs((static_cast<double>(xy[b * 2]) - xy[a * 2]) * (xy[c * 2 + 1] - xy[a * 2 + 1]) -
                                     (static_cast<double>(xy[b * 2 + 1]) - xy[a * 2 + 1]) * (xy[c * 2] - xy[a * 2]));
    double texel = 1;
    for (std::size_t v : {a, b, c})
      texel = std::max({texel, uv[v * 2] * static_cast<double>(texW), uv[v * 2 + 1] * static_cast<double>(texH)});
    int needed = 0;
    for (double product = area * texel; product >= SOFTWARE_PRODUCT_LIMIT && needed < MAX_SPLIT_LEVELS; product /= 4)
      ++needed;
    levels = std::max(levels, needed);
  }
  return levels;
}

// Scratch space of the split draws, reused from draw to draw (the renderer draws on one thread).
struct SplitGeometry {
  std::vector<float> Xy, Uv, NextXy, NextUv;
  std::vector<std::uint8_t> Colors, NextColors;
  std::vector<int> Indices;
};

// Cuts every triangle into four at its edges' midpoints, `levels` times; the result is a triangle
// list of three vertices per triangle with indices 0, 1, 2, ... Without indices SDL's software
// path looks for pairs of triangles that share two corners to draw as one rectangle, and takes
// some pairs of these pieces for one, leaving a piece out.
void SplitTriangles(const float* xy, const float* uv, const std::uint8_t* colors, const int* indices, int indexCount,
                    int levels, SplitGeometry& out) {
  out.Xy.clear();
  out.Uv.clear();
  out.Colors.clear();
  for (int i = 0; i + 2 < indexCount; i += 3) {
    for (int k = 0; k < 3; ++k) {
      const auto v = static_cast<std::size_t>(indices[i + k]);
      out.Xy.insert(out.Xy.end(), {xy[v * 2], xy[v * 2 + 1]});
      out.Uv.insert(out.Uv.end(), {uv[v * 2], uv[v * 2 + 1]});
      out.Colors.insert(out.Colors.end(), colors + v * 4, colors + v * 4 + 4);
    }
  }
  for (int level = 0; level < levels; ++level) {
    out.NextXy.clear();
    out.NextUv.clear();
    out.NextColors.clear();
    const std::size_t triangles = out.Xy.size() / 6;
    for (std::size_t t = 0; t < triangles; ++t) {
      // Corners 0, 1, 2 and midpoints 3 (0-1), 4 (1-2), 5 (2-0); a + b is the same sum either way
      // round, so a neighbour sharing the edge gets the same midpoint.
      float p[6][2], q[6][2];
      std::uint8_t col[6][4];
      for (std::size_t k = 0; k < 3; ++k) {
        for (std::size_t d = 0; d < 2; ++d) {
          p[k][d] = out.Xy[t * 6 + k * 2 + d];
          q[k][d] = out.Uv[t * 6 + k * 2 + d];
        }
        for (std::size_t ch = 0; ch < 4; ++ch) col[k][ch] = out.Colors[t * 12 + k * 4 + ch];
      }
      const int ends[3][2] = {{0, 1}, {1, 2}, {2, 0}};
      for (int m = 0; m < 3; ++m) {
        const int a = ends[m][0], b = ends[m][1];
        for (int d = 0; d < 2; ++d) {
          p[3 + m][d] = (p[a][d] + p[b][d]) * 0.5f;
          q[3 + m][d] = (q[a][d] + q[b][d]) * 0.5f;
        }
        for (int ch = 0; ch < 4; ++ch) col[3 + m][ch] = static_cast<std::uint8_t>((col[a][ch] + col[b][ch] + 1) / 2);
      }
      const int parts[4][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}};
      for (const auto& part : parts) {
        for (int k : part) {
          out.NextXy.insert(out.NextXy.end(), {p[k][0], p[k][1]});
          out.NextUv.insert(out.NextUv.end(), {q[k][0], q[k][1]});
          out.NextColors.insert(out.NextColors.end(), col[k], col[k] + 4);
        }
      }
    }
    out.Xy.swap(out.NextXy);
    out.Uv.swap(out.NextUv);
    out.Colors.swap(out.NextColors);
  }
  out.Indices.resize(out.Xy.size() / 2);
  for (std::size_t i = 0; i < out.Indices.size(); ++i) out.Indices[i] = static_cast<int>(i);
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool owns) : _renderer(renderer), _owns(owns) {
  if (_renderer == nullptr) return;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(_renderer, &info) == 0) _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
  if (width < 1 || height < 1 || width > Texture::MAX_SIZE || height > Texture::MAX_SIZE) {
    Log::Error("SdlRenderBackend: off-screen size {} x {} is outside 1..{}", width, height, Texture::MAX_SIZE);
    return nullptr;
  }
  // The software renderer's fast blitters are written for this layout (the usual window format);
  // an RGBA target sends every copy through the generic, per-channel path.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, OFFSCREEN_FORMAT);
  if (surface == nullptr) {
    Log::Error("SdlRenderBackend: cannot create a {} x {} surface: {}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    Log::Error("SdlRenderBackend: cannot create a software renderer: {}", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto backend = std::make_unique<SdlRenderBackend>(renderer, true);
  backend->_surface = surface;
  backend->_ownTriangles = true;
  return backend;
}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [key, entry] : _textures) SDL_DestroyTexture(entry.Handle);
  for (auto& [key, entry] : _texts)
    for (TextLine& line : entry.Lines) SDL_DestroyTexture(line.Handle);
  if (_owns && _renderer != nullptr) SDL_DestroyRenderer(_renderer);
  if (_surface != nullptr) SDL_FreeSurface(_surface);
}

int SdlRenderBackend::Width() const {
  int w = 0, h = 0;
  if (_renderer != nullptr) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int SdlRenderBackend::Height() const {
  int w = 0, h = 0;
  if (_renderer != nullptr) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

void SdlRenderBackend::BeginFrame(Color clear) {
  ++_frame;
  _height = Height();
  _clipped = true;  // whatever came before: start the frame unclipped
  SetClip(nullptr);
  SDL_SetRenderDrawColor(_renderer, ToByte(clear.R), ToByte(clear.G), ToByte(clear.B), ToByte(clear.A));
  SDL_RenderClear(_renderer);
}

SDL_Texture* SdlRenderBackend::Upload(const Texture& texture) {
  if (texture.IsEmpty()) return nullptr;
  // Draws of one texture come in runs (a sprite's many instances): the last entry is kept.
  if (_lastUploaded == nullptr || _lastUploadedTexture != &texture) {
    _lastUploaded = &_textures[&texture];
    _lastUploadedTexture = &texture;
  }
  TextureEntry& entry = *_lastUploaded;
  entry.LastUsed = _frame;
  auto& mutableTexture = const_cast<Texture&>(texture);  // the backend is the one consumer of the dirty area
  if (entry.Handle == nullptr || entry.Id != texture.Id() || entry.Width != texture.Width() ||
      entry.Height != texture.Height()) {
    if (entry.Handle != nullptr) SDL_DestroyTexture(entry.Handle);
    _modHandle = nullptr;
    entry.Handle =
        SDL_CreateTexture(_renderer, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
    if (entry.Handle == nullptr) {
      Log::Error("SdlRenderBackend: cannot create a {} x {} texture: {}", texture.Width(), texture.Height(),
                 SDL_GetError());
      _textures.erase(&texture);
      _lastUploaded = nullptr;
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.Handle, SDL_BLENDMODE_BLEND);
    entry.Id = texture.Id();
    entry.Width = texture.Width();
    entry.Height = texture.Height();
    UpdateTexture(entry.Handle, texture, {0, 0, texture.Width(), texture.Height()});
    (void)mutableTexture.TakeDirtyRect();
    entry.Revision = texture.Revision();
    return entry.Handle;
  }
  if (entry.Revision != texture.Revision()) {
    TextureRect dirty = mutableTexture.TakeDirtyRect();
    if (!dirty.Empty()) UpdateTexture(entry.Handle, texture, dirty);
    entry.Revision = texture.Revision();
  }
  return entry.Handle;
}

void SdlRenderBackend::UpdateTexture(SDL_Texture* handle, const Texture& texture, const TextureRect& area) {
  const std::size_t rowBytes = static_cast<std::size_t>(area.W) * 4;
  _converted.resize(rowBytes * static_cast<std::size_t>(area.H));
  const std::uint8_t* start =
      texture.Bytes().data() + (static_cast<std::size_t>(area.Y) * texture.Width() + area.X) * 4;
  if (SDL_ConvertPixels(area.W, area.H, SDL_PIXELFORMAT_RGBA32, start, texture.Width() * 4, TEXTURE_FORMAT,
                        _converted.data(), static_cast<int>(rowBytes)) != 0) {
    Log::Error("SdlRenderBackend: cannot convert a texture: {}", SDL_GetError());
    return;
  }
  SDL_Rect rect{area.X, area.Y, area.W, area.H};
  SDL_UpdateTexture(handle, &rect, _converted.data(), static_cast<int>(rowBytes));
}

bool SdlRenderBackend::MatchRectangle(bool textured, int texW, int texH, const int* corners, RectCopy& out) const {
  // The four distinct corners of two triangles that share a diagonal, with one uniform colour and
  // texture coordinates that follow the axes: exactly what a (possibly flipped) copy draws.
  float x0 = _xy[static_cast<std::size_t>(corners[0]) * 2], x1 = x0;
  float y0 = _xy[static_cast<std::size_t>(corners[0]) * 2 + 1], y1 = y0;
  for (int i = 1; i < 4; ++i) {
    float x = _xy[static_cast<std::size_t>(corners[i]) * 2], y = _xy[static_cast<std::size_t>(corners[i]) * 2 + 1];
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (!(x1 - x0 > RECT_EPSILON) || !(y1 - y0 > RECT_EPSILON)) return false;
  // Per corner class (bit 0: right, bit 1: bottom) the vertex standing there.
  int at[4] = {-1, -1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    auto k = static_cast<std::size_t>(corners[i]);
    float x = _xy[k * 2], y = _xy[k * 2 + 1];
    int column = std::abs(x - x0) <= RECT_EPSILON ? 0 : (std::abs(x - x1) <= RECT_EPSILON ? 1 : -1);
    int row = std::abs(y - y0) <= RECT_EPSILON ? 0 : (std::abs(y - y1) <= RECT_EPSILON ? 1 : -1);
    if (column < 0 || row < 0) return false;
    int cls = column | (row << 1);
    if (at[cls] >= 0) return false;
    at[cls] = corners[i];
  }
  std::uint32_t colour;
  std::memcpy(&colour, &_colors[static_cast<std::size_t>(at[0]) * 4], 4);
  for (int i = 1; i < 4; ++i)
    if (std::memcmp(&colour, &_colors[static_cast<std::size_t>(at[i]) * 4], 4) != 0) return false;
  std::memcpy(out.Color, &_colors[static_cast<std::size_t>(at[0]) * 4], 4);
  // Pixel centres inside the edges are the ones the triangles would cover.
  out.X = RoundHalfAway(x0), out.Y = RoundHalfAway(y0);
  out.W = RoundHalfAway(x1) - out.X, out.H = RoundHalfAway(y1) - out.Y;
  out.Flip = 0;
  if (!textured) return true;
  auto u = [this](int k) { return _uv[static_cast<std::size_t>(k) * 2]; };
  auto v = [this](int k) { return _uv[static_cast<std::size_t>(k) * 2 + 1]; };
  if (u(at[0]) != u(at[2]) || u(at[1]) != u(at[3]) || v(at[0]) != v(at[1]) || v(at[2]) != v(at[3])) return false;
  float uLeft = u(at[0]), uRight = u(at[1]), vTop = v(at[0]), vBottom = v(at[2]);
  int sx0 = static_cast<int>(RoundHalfAway(std::min(uLeft, uRight) * static_cast<float>(texW)));
  int sx1 = static_cast<int>(RoundHalfAway(std::max(uLeft, uRight) * static_cast<float>(texW)));
  int sy0 = static_cast<int>(RoundHalfAway(std::min(vTop, vBottom) * static_cast<float>(texH)));
  int sy1 = static_cast<int>(RoundHalfAway(std::max(vTop, vBottom) * static_cast<float>(texH)));
  if (sx1 <= sx0 || sy1 <= sy0) return false;  // a stretched texel line: leave it to the triangles
  out.SrcX = sx0, out.SrcY = sy0, out.SrcW = sx1 - sx0, out.SrcH = sy1 - sy0;
  out.Flip = (uLeft > uRight ? SDL_FLIP_HORIZONTAL : 0) | (vTop > vBottom ? SDL_FLIP_VERTICAL : 0);
  return true;
}

void SdlRenderBackend::DrawRectangle(SDL_Texture* handle, const RectCopy& rect) {
  SDL_FRect dst{rect.X, rect.Y, rect.W, rect.H};
  const std::uint8_t* c = rect.Color;
  if (handle == nullptr) {
    SDL_SetRenderDrawColor(_renderer, c[0], c[1], c[2], c[3]);
    SDL_RenderFillRectF(_renderer, &dst);
    return;
  }
  SDL_Rect src{rect.SrcX, rect.SrcY, rect.SrcW, rect.SrcH};
  // Runs of copies of one texture in one tint (a sprite's many instances) set it once.
  if (handle != _modHandle || std::memcmp(c, _mod, 4) != 0) {
    SDL_SetTextureColorMod(handle, c[0], c[1], c[2]);
    SDL_SetTextureAlphaMod(handle, c[3]);
    _modHandle = handle;
    std::memcpy(_mod, c, 4);
  }
  if (rect.Flip == 0) {
    SDL_RenderCopyF(_renderer, handle, &src, &dst);
  } else {
    SDL_RenderCopyExF(_renderer, handle, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(rect.Flip));
  }
}

bool SdlRenderBackend::PairCorners(const int* first, int* corners) const {
  // Two triangles with four distinct vertices, the shared pair being a diagonal of the quad.
  int shared = 0, count = 3;
  corners[0] = first[0], corners[1] = first[1], corners[2] = first[2];
  int sharedVertex[2] = {-1, -1};
  for (int i = 3; i < 6; ++i) {
    int k = first[i];
    bool seen = false;
    for (int j = 0; j < 3; ++j) seen |= first[j] == k;
    if (seen) {
      if (shared == 2) return false;
      sharedVertex[shared++] = k;
    } else {
      if (count == 4) return false;
      corners[count++] = k;
    }
  }
  if (shared != 2 || count != 4 || sharedVertex[0] == sharedVertex[1]) return false;
  // The diagonal's ends lie on opposite corners: neither shares an x nor a y with the other.
  auto sx = static_cast<std::size_t>(sharedVertex[0]) * 2, sy = static_cast<std::size_t>(sharedVertex[1]) * 2;
  return std::abs(_xy[sx] - _xy[sy]) > RECT_EPSILON && std::abs(_xy[sx + 1] - _xy[sy + 1]) > RECT_EPSILON;
}

void SdlRenderBackend::SubmitTriangles(SDL_Texture* handle, int firstIndex, int count) {
  if (count <= 0) return;
  int texW = 0, texH = 0;
  if (_software && handle != nullptr && SDL_QueryTexture(handle, nullptr, nullptr, &texW, &texH) == 0) {
    const int* indices = _indices.data() + firstIndex;
    const int levels = SoftwareSplitLevels(_xy.data(), _uv.data(), indices, count, texW, texH);
    if (levels > 0) {
      static SplitGeometry split;
      SplitTriangles(_xy.data(), _uv.data(), _colors.data(), indices, count, levels, split);
      SDL_RenderGeometryRaw(_renderer, handle, split.Xy.data(), 2 * sizeof(float),
                            reinterpret_cast<const SDL_Color*>(split.Colors.data()), 4, split.Uv.data(),
                            2 * sizeof(float), static_cast<int>(split.Indices.size()), split.Indices.data(),
                            static_cast<int>(split.Indices.size()), sizeof(int));
      return;
    }
  }
  SDL_RenderGeometryRaw(_renderer, handle, _xy.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(_colors.data()), 4, _uv.data(), 2 * sizeof(float),
                        static_cast<int>(_xy.size() / 2), _indices.data() + firstIndex, count, sizeof(int));
}

void SdlRenderBackend::FillTriangles(const Texture* texture, int firstIndex, int count) {
  if (count <= 0) return;
  // Copies and clears SDL has queued land first, in drawing order.
  SDL_RenderFlush(_renderer);
  if (SDL_MUSTLOCK(_surface) && SDL_LockSurface(_surface) != 0) return;
  const SDL_PixelFormat* f = _surface->format;
  RasterTarget target;
  target.Pixels = static_cast<std::uint8_t*>(_surface->pixels);
  target.Pitch = _surface->pitch;
  target.Width = _surface->w;
  target.Height = _surface->h;
  target.RShift = f->Rshift, target.GShift = f->Gshift, target.BShift = f->Bshift;
  if (_clipped) {
    target.ClipX0 = _clip[0], target.ClipY0 = _clip[1];
    target.ClipX1 = _clip[0] + _clip[2], target.ClipY1 = _clip[1] + _clip[3];
  } else {
    target.ClipX1 = target.Width, target.ClipY1 = target.Height;
  }
  RasterPicture picture;
  if (texture != nullptr && !texture->IsEmpty()) {
    picture.Rgba = texture->Bytes().data();
    picture.Width = texture->Width();
    picture.Height = texture->Height();
  }
  RasteriseTriangles(target, picture, _xy.data(), _uv.data(), _colors.data(), _indices.data() + firstIndex, count);
  if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
}

void SdlRenderBackend::SetClip(const PixelRect* clip) {
  if (clip == nullptr) {
    // Most draws are unclipped: only a clipped one left a clip to take off.
    if (_clipped) SDL_RenderSetClipRect(_renderer, nullptr);
    _clipped = false;
    return;
  }
  _clipped = true;
  SDL_Rect rect{static_cast<int>(std::floor(clip->X)), static_cast<int>(std::floor(_height - (clip->Y + clip->H))),
                static_cast<int>(std::ceil(clip->W)), static_cast<int>(std::ceil(clip->H))};
  rect.w = std::max(rect.w, 0);
  rect.h = std::max(rect.h, 0);
  _clip[0] = rect.x, _clip[1] = rect.y, _clip[2] = rect.w, _clip[3] = rect.h;
  SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderBackend::DrawGeometry(const Texture* texture, const DrawVertex* vertices, int vertexCount,
                                    const std::uint32_t* indices, int indexCount, const PixelRect* clip) {
  if (vertexCount <= 0 || indexCount <= 0 || vertices == nullptr || indices == nullptr) return;
  // Our own triangles read the picture's bytes where they lie: a picture is uploaded only when a
  // part of it goes as a rectangle copy.
  const bool textured = texture != nullptr && !texture->IsEmpty();
  SDL_Texture* handle = nullptr;
  if (!_ownTriangles && texture != nullptr) handle = Upload(*texture);
  auto n = static_cast<std::size_t>(vertexCount);
  _xy.resize(n * 2);
  _uv.resize(n * 2);
  _colors.resize(n * 4);
  float h = static_cast<float>(_height);
  bool visible = false;
  for (std::size_t i = 0; i < n; ++i) {
    const DrawVertex& v = vertices[i];
    bool finite = std::isfinite(v.Position.x) && std::isfinite(v.Position.y);
    _xy[i * 2] = finite ? v.Position.x : 0;
    _xy[i * 2 + 1] = finite ? h - v.Position.y : 0;
    // Texture rows are stored from the top: v up becomes 1 - v.
    _uv[i * 2] = std::isfinite(v.Uv.x) ? std::clamp(v.Uv.x, 0.0f, 1.0f) : 0;
    _uv[i * 2 + 1] = std::isfinite(v.Uv.y) ? 1 - std::clamp(v.Uv.y, 0.0f, 1.0f) : 0;
    _colors[i * 4] = ToByte(v.Tint.R);
    _colors[i * 4 + 1] = ToByte(v.Tint.G);
    _colors[i * 4 + 2] = ToByte(v.Tint.B);
    _colors[i * 4 + 3] = ToByte(v.Tint.A);
    visible |= _colors[i * 4 + 3] != 0;
  }
  // Blending leaves the target as it was under fully transparent geometry (a raycast catcher
  // over the whole screen, a faded-out image): skip the rasterising.
  if (!visible) return;
  _indices.resize(static_cast<std::size_t>(indexCount));
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] >= n) return;  // a malformed list draws nothing rather than reading outside it
    _indices[static_cast<std::size_t>(i)] = static_cast<int>(indices[i]);
  }
  SetClip(clip);
  auto triangles = [&](int first, int count) {
    if (_ownTriangles) {
      FillTriangles(textured ? texture : nullptr, first, count);
    } else {
      SubmitTriangles(handle, first, count);
    }
  };
  if (!_software) {
    SubmitTriangles(handle, 0, indexCount - indexCount % 3);
  } else {
    // The software renderer rasterises triangles pixel by pixel but copies rectangles with its
    // blitters: quads that are screen-aligned rectangles (sprites, UI images, text backgrounds)
    // go as copies, in order with the triangles around them.
    int run = 0, i = 0;
    int corners[4];
    RectCopy rect;
    const int whole = indexCount - indexCount % 3;
    while (i < whole) {
      const bool textureDrawn = _ownTriangles ? textured : handle != nullptr;
      if (i + 6 <= whole && PairCorners(&_indices[static_cast<std::size_t>(i)], corners) &&
          MatchRectangle(textureDrawn, texture != nullptr ? texture->Width() : 0,
                         texture != nullptr ? texture->Height() : 0, corners, rect)) {
        triangles(run, i - run);
        if (textureDrawn && handle == nullptr) handle = Upload(*texture);
        if (!textureDrawn || handle != nullptr) DrawRectangle(handle, rect);
        i += 6;
        run = i;
        continue;
      }
      i += 3;
    }
    triangles(run, whole - run);
  }
  SetClip(nullptr);
}

SdlRenderBackend::TextEntry* SdlRenderBackend::TextRun(const Engine::DrawText& text) {
  int size = std::clamp(static_cast<int>(std::lround(text.FontSize)), 1, 512);
  float wrap = text.Wrap ? text.Rect.W : 0;
  std::size_t key = TextKey(text, size, wrap);
  auto range = _texts.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) {
    TextEntry& e = it->second;
    if (e.Size == size && e.Bold == text.Bold && e.WrapWidth == wrap && e.Text == text.Text) {
      e.LastUsed = _frame;
      return &e;
    }
  }
  auto* face = static_cast<TTF_Font*>(Font::Face(static_cast<float>(size), text.Bold));
  if (face == nullptr) return nullptr;
  TextEntry entry;
  entry.Text = text.Text;
  entry.Size = size;
  entry.Bold = text.Bold;
  entry.WrapWidth = wrap;
  entry.LineSkip = TTF_FontLineSkip(face);
  entry.LastUsed = _frame;
  Font::WrapLines(text.Text, static_cast<float>(size), wrap, text.Bold, _lines);
  for (const std::string& line : _lines) {
    TextLine out;
    if (!line.empty()) {
      SDL_Surface* surface = TTF_RenderUTF8_Blended(face, line.c_str(), SDL_Color{255, 255, 255, 255});
      if (surface != nullptr) {
        out.Handle = SDL_CreateTextureFromSurface(_renderer, surface);
        out.Width = surface->w;
        out.Height = surface->h;
        SDL_FreeSurface(surface);
        if (out.Handle != nullptr) SDL_SetTextureBlendMode(out.Handle, SDL_BLENDMODE_BLEND);
      }
    }
    entry.Lines.push_back(out);
  }
  return &_texts.emplace(key, std::move(entry))->second;
}

void SdlRenderBackend::DrawText(const Engine::DrawText& text, const PixelRect* clip) {
  if (text.Text.empty() || !std::isfinite(text.FontSize) || text.FontSize <= 0) return;
  TextEntry* run = TextRun(text);
  if (run == nullptr) return;
  int column = static_cast<int>(text.Align) % 3;  // left, centre, right
  int row = static_cast<int>(text.Align) / 3;     // upper, middle, lower
  float total = static_cast<float>(run->LineSkip) * static_cast<float>(run->Lines.size());
  // Top of the block in SDL's y-down pixels.
  float rectTop = _height - (text.Rect.Y + text.Rect.H);
  float top = row == 0 ? rectTop : (row == 1 ? rectTop + (text.Rect.H - total) * 0.5f : rectTop + text.Rect.H - total);
  SetClip(clip);
  for (std::size_t i = 0; i < run->Lines.size(); ++i) {
    const TextLine& line = run->Lines[i];
    if (line.Handle == nullptr) continue;
    float x = column == 0 ? text.Rect.X
                          : (column == 1 ? text.Rect.X + (text.Rect.W - line.Width) * 0.5f
                                         : text.Rect.X + text.Rect.W - line.Width);
    SDL_FRect dst{std::round(x), std::round(top + static_cast<float>(run->LineSkip) * static_cast<float>(i)),
                  static_cast<float>(line.Width), static_cast<float>(line.Height)};
    SDL_SetTextureColorMod(line.Handle, ToByte(text.Tint.R), ToByte(text.Tint.G), ToByte(text.Tint.B));
    SDL_SetTextureAlphaMod(line.Handle, ToByte(text.Tint.A));
    SDL_RenderCopyF(_renderer, line.Handle, nullptr, &dst);
  }
  SetClip(nullptr);
}

void SdlRenderBackend::Evict() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (_frame - it->second.LastUsed > EVICT_AFTER_FRAMES) {
      SDL_DestroyTexture(it->second.Handle);
      _modHandle = nullptr;
      _lastUploaded = nullptr;
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _texts.begin(); it != _texts.end();) {
    if (_frame - it->second.LastUsed > EVICT_AFTER_FRAMES) {
      for (TextLine& line : it->second.Lines) SDL_DestroyTexture(line.Handle);
      it = _texts.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderBackend::EndFrame() {
  if (_frame % 60 == 0) Evict();
  if (_surface == nullptr) return;
  SDL_RenderFlush(_renderer);
}

bool SdlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  width = Width();
  height = Height();
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    Log::Error("SdlRenderBackend: cannot read the frame: {}", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlRenderBackend::ReadRgbScanlines(std::vector<std::uint8_t>& scanlines, int& width, int& height) {
  if (_surface == nullptr) return false;
  const SDL_PixelFormat* f = _surface->format;
  if (f->BytesPerPixel != 4 || f->Amask != 0 || f->Rloss != 0 || f->Gloss != 0 || f->Bloss != 0) return false;
  SDL_RenderFlush(_renderer);
  width = _surface->w;
  height = _surface->h;
  if (width <= 0 || height <= 0) return false;
  const std::size_t scanline = static_cast<std::size_t>(width) * 3 + 1;
  scanlines.resize(scanline * static_cast<std::size_t>(height));
  if (SDL_MUSTLOCK(_surface) && SDL_LockSurface(_surface) != 0) return false;
  const int rShift = f->Rshift, gShift = f->Gshift, bShift = f->Bshift;
  for (int y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(_surface->pixels) +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(_surface->pitch);
    std::uint8_t* to = scanlines.data() + scanline * static_cast<std::size_t>(y);
    *to++ = 0;  // no filter
    for (int x = 0; x < width; ++x, to += 3) {
      std::uint32_t pixel;
      std::memcpy(&pixel, from + static_cast<std::size_t>(x) * 4, 4);
      to[0] = static_cast<std::uint8_t>(pixel >> rShift);
      to[1] = static_cast<std::uint8_t>(pixel >> gShift);
      to[2] = static_cast<std::uint8_t>(pixel >> bShift);
    }
  }
  if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
  return true;
}

void SdlRenderBackend::Present() {
  if (_surface == nullptr && _renderer != nullptr) SDL_RenderPresent(_renderer);
}

}  // namespace Engine
