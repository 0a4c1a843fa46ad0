#pragma once
// A random-write RGBA8 texture that compute kernels write and the renderer shows (see Compute.h).

#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Compute {

struct Rgba8 {
  std::uint8_t R = 0, G = 0, B = 0, A = 0;
  bool operator==(const Rgba8&) const = default;
};

// A half-open pixel rectangle [X, X + Width) × [Y, Y + Height); rows count from the top of the
// pixel array (row 0 is the first row of Pixels()).
struct PixelRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  [[nodiscard]] bool Empty() const { return Width <= 0 || Height <= 0; }
  // Grows to cover the pixel (x, y).
  void Include(int x, int y);
  // Grows to cover `other` (an empty rectangle changes nothing).
  void Merge(const PixelRect& other);
  bool operator==(const PixelRect&) const = default;
};

class ComputeTexture {
 public:
  static constexpr int MAX_SIZE = 16384;

  // A texture of transparent black pixels. Sizes outside [1, MAX_SIZE] log an error and give a
  // 0 × 0 texture that reads 0 and ignores writes.
  ComputeTexture(int width, int height);

  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  [[nodiscard]] std::span<const Rgba8> Pixels() const { return _pixels; }
  // Raw bytes, R G B A per pixel, rows top to bottom: the layout of an RGBA32 upload.
  [[nodiscard]] std::span<const std::uint8_t> Bytes() const;

  // Out-of-range reads give transparent black, out-of-range writes are dropped.
  [[nodiscard]] Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 color);
  void Fill(Rgba8 color);
  // Replaces every pixel; `pixels` must hold Width × Height entries (else error, unchanged).
  void SetPixels(std::span<const Rgba8> pixels);

  // The area changed since the renderer last took it (empty when nothing changed). Kernels add
  // the pixels they wrote after each dispatch.
  [[nodiscard]] const PixelRect& DirtyRect() const { return _dirty; }
  // Returns the dirty area and clears it: the renderer uploads that part and calls this once.
  [[nodiscard]] PixelRect TakeDirtyRect();
  void MarkDirty(const PixelRect& rect);
  // Increments on every change, for consumers that cache a copy.
  [[nodiscard]] std::uint64_t Version() const { return _version; }

  // Unchecked access for kernels: the caller has range-checked (x, y).
  [[nodiscard]] Rgba8* Data() { return _pixels.data(); }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<Rgba8> _pixels;
  PixelRect _dirty;
  std::uint64_t _version = 0;
};

}  // namespace Engine::Compute
