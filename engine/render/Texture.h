#pragma once
// Textures: RGBA8 pixels kept on the CPU, uploaded by the render backend when they change (only
// the dirty rectangle is sent). Textures are shared through shared_ptr; a texture file loaded by
// path is one object in memory (see TextureLibrary.h).
//
// Pixel storage is row-major, RGBA, rows from the top of the picture (the layout of PNG files and
// of RGBA32 uploads). GetPixel/SetPixel take (x, y) with y up, 0 being the bottom row, so that a
// texture coordinate (u, v) lands on pixel (u * Width, v * Height).

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class PictureCache;

// Half-open integer rectangle [X, X + W) × [Y, Y + H) in storage rows (row 0 at the top).
struct TextureRect {
  int X = 0, Y = 0, W = 0, H = 0;
  [[nodiscard]] bool Empty() const { return W <= 0 || H <= 0; }
  bool operator==(const TextureRect&) const = default;
};

class Texture : public Asset {
 public:
  static constexpr int MAX_SIZE = 8192;

  Texture() = default;
  // A texture filled with `fill`. Sizes outside [1, MAX_SIZE] log an error and give 0 × 0.
  Texture(int width, int height, Color fill = Color::Clear());

  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  [[nodiscard]] bool IsEmpty() const { return _width == 0 || _height == 0; }

  // Reallocates to the new size, every pixel `fill`. Bad sizes are rejected (logged), unchanged.
  bool Resize(int width, int height, Color fill = Color::Clear());

  // y up (0 = bottom row). Out-of-range reads give Color::Clear(); out-of-range writes are dropped.
  [[nodiscard]] Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // Pixel at a texture coordinate (clamped to the edge), no filtering.
  [[nodiscard]] Color Sample(Vec2 uv) const;
  void Fill(Color color);

  // Raw RGBA bytes, rows from the top. After writing through MutableBytes call MarkDirty.
  [[nodiscard]] std::span<const std::uint8_t> Bytes() const {
    EnsureDecoded();
    return _pixels;
  }
  [[nodiscard]] std::span<std::uint8_t> MutableBytes() {
    EnsureDecoded();
    return _pixels;
  }
  // Copies a whole picture in (Width × Height × 4 bytes, rows from the top); a wrong size is
  // rejected (logged) and nothing changes.
  bool SetBytes(std::span<const std::uint8_t> rgba);
  // Copies `rect` (storage rows) from `rgba`, a picture of this texture's size; outside parts
  // are cut off. Lets a producer that tracks its own dirty area send only that.
  void CopyRegion(std::span<const std::uint8_t> rgba, TextureRect rect);

  // The area changed since the backend last uploaded it (clamped to the texture).
  void MarkDirty(TextureRect rect);
  void MarkAllDirty() { MarkDirty({0, 0, _width, _height}); }
  [[nodiscard]] const TextureRect& DirtyRect() const { return _dirty; }
  // Returns the dirty area and clears it; the backend calls this when it uploads.
  TextureRect TakeDirtyRect();
  // Increments on every change (size or pixels); backends compare it to their uploaded copy.
  [[nodiscard]] std::uint64_t Revision() const { return _revision; }

  // PNG bytes in and out. Decoding replaces size and pixels; on failure (logged) nothing changes.
  bool DecodePng(std::span<const std::uint8_t> bytes);
  bool EncodePng(std::vector<std::uint8_t>& out) const;
  // A PNG or SVG file (SVG rasterised at its nominal size times `svgScale`). False and an error
  // line naming the file when it cannot be read; the texture is unchanged then.
  bool LoadFile(const std::string& path, float svgScale = 1);
  // The same, except that an SVG picture is only measured now (from its width and height) and
  // rasterised when its pixels are first needed (first drawn, read or written): headless and
  // off-screen runs load every picture of a scene but draw few or none. Pictures whose size
  // cannot be read from the file's header are decoded at once. A file that has gone when the
  // pixels are needed logs an error and shows a checkerboard of the announced size.
  // With a `cache`, the rasterised pixels are looked up there first and stored there after.
  bool LoadFileOnFirstUse(const std::string& path, float svgScale = 1,
                          std::shared_ptr<const PictureCache> cache = nullptr);
  // True while the pixels of a picture loaded with LoadFileOnFirstUse have not been decoded.
  [[nodiscard]] bool IsDecodePending() const { return !_pendingPath.empty(); }
  // Decoding elsewhere (TextureLibrary's decoding ahead): the file a pending picture waits for
  // (empty when none), the rasterising itself, which touches no texture and may run on any
  // thread, and the hand-over of its pixels on the texture's own thread. AdoptPendingPixels
  // refuses (false, nothing changed) pixels for a picture the texture no longer waits for, or of
  // another size.
  [[nodiscard]] const std::string& PendingPath() const { return _pendingPath; }
  static bool RasteriseSvg(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgba,
                           std::string& error, const PictureCache* cache = nullptr);
  // The cache a pending picture is rasterised through (null: none).
  [[nodiscard]] const std::shared_ptr<const PictureCache>& PendingCache() const { return _pictureCache; }
  bool AdoptPendingPixels(const std::string& path, std::vector<std::uint8_t>&& rgba);
  // Frees what SDL keeps for the calling thread: the last call of a thread that rasterised.
  static void ReleaseThreadState();
  bool SavePng(const std::string& path) const;
  // The same for a picture held as plain RGBA bytes (rows from the top), without a Texture.
  static bool EncodePng(std::span<const std::uint8_t> rgba, int width, int height, std::vector<std::uint8_t>& out);
  static bool SavePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height);
  // An opaque picture given as PNG scanlines: each row a filter byte (0, none) then its RGB
  // bytes, rows from the top (what IRenderBackend::ReadRgbScanlines gives): the file is written
  // from them as they are, a quarter smaller than RGBA and with no copy of the frame.
  static bool EncodeRgbScanlinesPng(std::span<const std::uint8_t> scanlines, int width, int height,
                                    std::vector<std::uint8_t>& out);
  static bool SaveRgbScanlinesPng(const std::string& path, std::span<const std::uint8_t> scanlines, int width,
                                  int height);

  // Unique for the process: backends tell a new texture from an old one at the same address.
  [[nodiscard]] std::uint64_t Id() const { return _id; }

  // True for the checkerboard that stands in for a picture that failed to load.
  [[nodiscard]] bool IsPlaceholder() const { return _placeholder; }
  // A 16 × 16 magenta and black checkerboard: visible wherever a missing picture would be.
  static std::shared_ptr<Texture> MakePlaceholder();

 private:
  void Touch() { ++_revision; }
  // Rasterises a pending picture (LoadFileOnFirstUse); every pixel access goes through it.
  void EnsureDecoded() const {
    if (!_pendingPath.empty()) const_cast<Texture*>(this)->DecodePending();
  }
  void DecodePending();
  static bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
  bool AdoptSurface(void* surface, const std::string& what);

  static std::uint64_t NextId();

  std::uint64_t _id = NextId();
  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _pixels;
  TextureRect _dirty;
  std::uint64_t _revision = 1;
  bool _placeholder = false;
  std::string _pendingPath;                           // a picture measured but not yet rasterised
  std::shared_ptr<const PictureCache> _pictureCache;  // where its pixels may be stored already
};

// A texture that other modules draw into (compute kernels, painting). It is a plain texture on
// the CPU: writers change the pixels and mark the dirty rectangle; the backend uploads it.
class RenderTexture : public Texture {
 public:
  using Texture::Texture;
  bool EnableRandomWrite = true;
};

}  // namespace Engine
