#pragma once
// The SDL2 backend: draws with SDL_RenderGeometry on an SDL renderer, either a window's renderer
// (the platform host makes it) or a software renderer on an off-screen surface (screenshots and
// pixel tests, no display needed). Textures are uploaded when their revision changes, only their
// dirty rectangle once they exist; text runs are rendered with SDL2_ttf and cached for as long as
// they keep being drawn.
//
// Speed on the software renderer: it rasterises triangles pixel by pixel but copies rectangles
// with its blitters, so two triangles that make a screen-aligned rectangle of one colour (a
// sprite, a UI image, a quad of a flat colour) are sent as one copy or fill, in order with the
// triangles around them. Textures and the off-screen surface are ARGB8888, the layout those
// blitters are written for (RGBA sends every copy down the generic per-channel path); pixels are
// converted from the textures' RGBA on upload, and ReadPixels still returns RGBA.

#include "engine/render/IRenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {
struct TextureRect;
}

namespace Engine {

class SdlRenderBackend final : public IRenderBackend {
 public:
  // Draws on `renderer` (owned when `owns` is true) whose output size is read every frame.
  SdlRenderBackend(SDL_Renderer* renderer, bool owns);
  // A software renderer on an RGBA surface of the given size; null (logged) when SDL fails or the
  // size is outside 1..8192.
  static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);
  ~SdlRenderBackend() override;
  // Whether the texture is held uploaded (drawn within the last couple of seconds). Off screen,
  // a picture drawn only as triangles is read where it lies and never uploaded.
  [[nodiscard]] bool HasUploaded(const Texture& texture) const { return _textures.count(&texture) != 0; }
  // Off screen, triangles are filled by our own span rasteriser (SoftwareTriangles.h) straight into
  // the frame; false sends them through SDL's renderer as on a window (tests compare the two).
  void SetOwnTriangles(bool on) { _ownTriangles = on && _surface != nullptr; }
  [[nodiscard]] bool OwnTriangles() const { return _ownTriangles; }
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  [[nodiscard]] bool Draws() const override { return true; }
  [[nodiscard]] int Width() const override;
  [[nodiscard]] int Height() const override;
  void BeginFrame(Color clear) override;
  void DrawGeometry(const Texture* texture, const DrawVertex* vertices, int vertexCount, const std::uint32_t* indices,
                    int indexCount, const PixelRect* clip) override;
  void DrawText(const Engine::DrawText& text, const PixelRect* clip) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  // Off screen, into a target without an alpha channel (always opaque): read from it directly.
  bool ReadRgbScanlines(std::vector<std::uint8_t>& scanlines, int& width, int& height) override;

  // Shows the frame (window renderers); a no-op off screen.
  void Present();
  [[nodiscard]] SDL_Renderer* Renderer() const { return _renderer; }
  [[nodiscard]] std::size_t CachedTextureCount() const { return _textures.size(); }

 private:
  struct TextureEntry {
    SDL_Texture* Handle = nullptr;
    std::uint64_t Id = 0;
    std::uint64_t Revision = 0;
    int Width = 0, Height = 0;
    std::uint64_t LastUsed = 0;
  };
  struct TextLine {
    SDL_Texture* Handle = nullptr;
    int Width = 0, Height = 0;
  };
  struct TextEntry {
    std::string Text;
    int Size = 0;
    bool Bold = false;
    float WrapWidth = 0;
    std::vector<TextLine> Lines;
    int LineSkip = 0;
    std::uint64_t LastUsed = 0;
  };

  SDL_Texture* Upload(const Texture& texture);
  void UpdateTexture(SDL_Texture* handle, const Texture& texture, const TextureRect& area);
  // Software renderers: whether the six indices at `first` make a quad split on a diagonal (its
  // four vertices into `corners`), and drawing such a quad as one copy when it is a rectangle.
  struct RectCopy {
    float X = 0, Y = 0, W = 0, H = 0;  // destination, SDL pixels (y down)
    int SrcX = 0, SrcY = 0, SrcW = 0, SrcH = 0;
    int Flip = 0;
    std::uint8_t Color[4] = {};
  };
  bool PairCorners(const int* first, int* corners) const;
  // `texW` × `texH`: the texture's size (when `textured`).
  bool MatchRectangle(bool textured, int texW, int texH, const int* corners, RectCopy& out) const;
  void DrawRectangle(SDL_Texture* handle, const RectCopy& rect);
  void SubmitTriangles(SDL_Texture* handle, int firstIndex, int count);
  // The same through RasteriseTriangles into the off-screen surface (`texture` null: flat).
  void FillTriangles(const Texture* texture, int firstIndex, int count);
  TextEntry* TextRun(const Engine::DrawText& text);
  void SetClip(const PixelRect* clip);
  void Evict();

  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // off-screen target, owned
  bool _owns = false;
  bool _clipped = false;  // a clip rectangle is set on the renderer
  int _clip[4] = {};      // and that rectangle: x, y, width, height (SDL pixels, y down)
  bool _ownTriangles = false;
  // The texture whose colour and alpha modulation DrawRectangle set last, and to what.
  SDL_Texture* _modHandle = nullptr;
  std::uint8_t _mod[4] = {255, 255, 255, 255};
  bool _software = false;  // SDL's software renderer: rectangles go as copies
  int _height = 0;         // output height of the current frame, for the y flip
  std::uint64_t _frame = 0;
  std::unordered_map<const Texture*, TextureEntry> _textures;
  // The entry Upload found last (entries stay put in the map until erased, which forgets it).
  const Texture* _lastUploadedTexture = nullptr;
  TextureEntry* _lastUploaded = nullptr;
  std::unordered_multimap<std::size_t, TextEntry> _texts;
  std::vector<float> _xy;
  std::vector<std::uint8_t> _colors;  // SDL_Color layout: r, g, b, a
  std::vector<float> _uv;
  std::vector<int> _indices;
  std::vector<std::string> _lines;
  std::vector<std::uint8_t> _converted;  // texture uploads in the target format
};

}  // namespace Engine
