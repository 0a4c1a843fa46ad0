/*
 * Keeps a CPU-side pixel array together with the rectangle of it that has changed. The setters
 * store pixels and report the area to MarkDirty, which clips it, merges it into one bounding
 * rectangle and raises the version. TakeDirtyRect hands that rectangle over and starts again from
 * empty. Code that writes through Data() has to call MarkDirty itself.
 */
#include "engine/compute/ComputeTexture.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine::Compute {

void PixelRect::Include(int x, int y) {
  if (Empty()) {
    *this = {x, y, 1, 1};
    return;
  }
  // The far edges depend on the old X and Y, so they are worked out before those move. {2, 2, 1,
  // 1} including (5, 0) gives right 6 and bottom 3, hence {2, 0, 4, 3}.
  int right = std::max(X + Width, x + 1);
  int bottom = std::max(Y + Height, y + 1);
  X = std::min(X, x);
  Y = std::min(Y, y);
  Width = right - X;
  Height = bottom - Y;
}

void PixelRect::Merge(const PixelRect& other) {
  if (other.Empty()) return;
  // An empty rectangle still has a position, 0, 0 by default, and taking the minimum with it would
  // stretch the result to the origin.
  if (Empty()) {
    *this = other;
    return;
  }
  int right = std::max(X + Width, other.X + other.Width);
  int bottom = std::max(Y + Height, other.Y + other.Height);
  X = std::min(X, other.X);
  Y = std::min(Y, other.Y);
  Width = right - X;
  Height = bottom - Y;
}

ComputeTexture::ComputeTexture(int width, int height) {
  if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE) {
    Log::Error("ComputeTexture: size {} x {} outside [1, {}]", width, height, MAX_SIZE);
    return;
  }
  _width = width;
  _height = height;
  _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba8{});
  // A new texture starts wholly dirty, so the first TakeDirtyRect covers every pixel; the version
  // stays 0.
  _dirty = {0, 0, width, height};
}

std::span<const std::uint8_t> ComputeTexture::Bytes() const {
  static_assert(sizeof(Rgba8) == 4);
  return {reinterpret_cast<const std::uint8_t*>(_pixels.data()), _pixels.size() * 4};
}

Rgba8 ComputeTexture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void ComputeTexture::SetPixel(int x, int y, Rgba8 color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  _pixels[static_cast<std::size_t>(y) * _width + x] = color;
  MarkDirty({x, y, 1, 1});
}

void ComputeTexture::Fill(Rgba8 color) {
  if (_pixels.empty()) return;
  std::fill(_pixels.begin(), _pixels.end(), color);
  MarkDirty({0, 0, _width, _height});
}

void ComputeTexture::SetPixels(std::span<const Rgba8> pixels) {
  if (pixels.size() != _pixels.size()) {
    Log::Error("ComputeTexture::SetPixels: {} pixels for a {} x {} texture", pixels.size(), _width, _height);
    return;
  }
  if (_pixels.empty()) return;
  std::copy(pixels.begin(), pixels.end(), _pixels.begin());
  MarkDirty({0, 0, _width, _height});
}

PixelRect ComputeTexture::TakeDirtyRect() {
  PixelRect taken = _dirty;
  _dirty = {};
  return taken;
}

void ComputeTexture::MarkDirty(const PixelRect& rect) {
  // Clip to the texture so the renderer never uploads outside it.
  int left = std::max(rect.X, 0);
  int top = std::max(rect.Y, 0);
  int right = std::min(rect.X + rect.Width, _width);
  int bottom = std::min(rect.Y + rect.Height, _height);
  // An area wholly outside changes neither the dirty rectangle nor the version. On a texture 64
  // wide, X 60 with Width 8 is cut to 60..64, Width 4.
  if (right <= left || bottom <= top) return;
  _dirty.Merge({left, top, right - left, bottom - top});
  ++_version;
}

}  // namespace Engine::Compute
