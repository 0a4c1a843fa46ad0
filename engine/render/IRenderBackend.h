#pragma once
// The drawing side of the renderer. RenderSystem turns the world and the overlays into textured
// triangles in window pixels (y up) and hands them to a backend, one frame at a time:
// BeginFrame, DrawGeometry/DrawText in back-to-front order, EndFrame. The executable picks the
// backend (SDL or null); game code never sees it.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Texture;

class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;

  // False for the null backend: RenderSystem then skips building geometry altogether.
  [[nodiscard]] virtual bool Draws() const = 0;
  // Output size in pixels (the window's drawable size or the off-screen surface).
  [[nodiscard]] virtual int Width() const = 0;
  [[nodiscard]] virtual int Height() const = 0;

  virtual void BeginFrame(Color clear) = 0;
  // Triangles: `indices` index into `vertices`; a null texture draws flat colour. `clip`, when
  // given, limits drawing to that rectangle. Vertex uvs lie in [0, 1].
  virtual void DrawGeometry(const Texture* texture, const DrawVertex* vertices, int vertexCount,
                            const std::uint32_t* indices, int indexCount, const PixelRect* clip) = 0;
  virtual void DrawText(const Engine::DrawText& text, const PixelRect* clip) = 0;
  virtual void EndFrame() = 0;

  // The last finished frame as RGBA bytes, rows from the top; false when the backend keeps no
  // pixels (null backend).
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // The last finished frame, whose pixels are all opaque, as PNG scanlines: per row a zero
  // filter byte then RGB bytes, rows from the top, read once straight into `scanlines` (resized,
  // its contents overwritten). False when the backend keeps no pixels or its frame is not opaque.
  virtual bool ReadRgbScanlines(std::vector<std::uint8_t>& scanlines, int& width, int& height) {
    (void)scanlines, (void)width, (void)height;
    return false;
  }
};

// Headless runs and tests: counts what it was asked to draw, keeps no pixels, needs no display.
class NullRenderBackend final : public IRenderBackend {
 public:
  NullRenderBackend(int width = 540, int height = 960) : _width(width), _height(height) {}
  [[nodiscard]] bool Draws() const override { return CountGeometry; }
  [[nodiscard]] int Width() const override { return _width; }
  [[nodiscard]] int Height() const override { return _height; }
  void SetSize(int width, int height) {
    _width = width;
    _height = height;
  }
  void BeginFrame(Color) override { Frame = {}; }
  void DrawGeometry(const Texture*, const DrawVertex*, int, const std::uint32_t*, int indexCount,
                    const PixelRect*) override {
    ++Frame.DrawCalls;
    Frame.Triangles += indexCount / 3;
  }
  void DrawText(const Engine::DrawText&, const PixelRect*) override { ++Frame.TextRuns; }
  void EndFrame() override { ++FramesEnded; }
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

  // Off by default (nothing is built); tests switch it on to count the geometry of a frame.
  bool CountGeometry = false;
  struct Counts {
    int DrawCalls = 0;
    int Triangles = 0;
    int TextRuns = 0;
  } Frame;
  int FramesEnded = 0;

 private:
  int _width;
  int _height;
};

}  // namespace Engine
