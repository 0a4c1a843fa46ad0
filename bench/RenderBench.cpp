// 1,000 textured 40 px quads at 540 × 960 through SDL's software renderer off screen: the engine
// (sprite renderers, projection, sorting, the SDL backend) against a plain SDL program that copies
// the same texture to the same places, its fastest way: onto a surface in the format of a window
// surface (what a window's software renderer draws into), from a texture made in the layout SDL
// blends from fastest (ARGB8888), so no copy converts a pixel. The ratio is what the engine adds
// on top of SDL.
#include "bench/Ratio.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int QUADS = 1000;
constexpr int QUAD_SIZE = 40;

// A disc with a soft rim: opaque inside, blended at the edge, transparent in the corners.
std::shared_ptr<Engine::Texture> QuadTexture() {
  auto texture = std::make_shared<Engine::Texture>(QUAD_SIZE, QUAD_SIZE);
  for (int y = 0; y < QUAD_SIZE; ++y)
    for (int x = 0; x < QUAD_SIZE; ++x) {
      float dx = static_cast<float>(x) + 0.5f - QUAD_SIZE / 2.0f, dy = static_cast<float>(y) + 0.5f - QUAD_SIZE / 2.0f;
      float a = std::clamp(QUAD_SIZE / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      texture->SetPixel(x, y, {0.9f, 0.4f, 0.2f, a});
    }
  return texture;
}

// Quad centres in SDL pixels (y down).
std::vector<SDL_FPoint> QuadCentres() {
  Engine::RandomGenerator random(7);
  std::vector<SDL_FPoint> centres;
  for (int i = 0; i < QUADS; ++i)
    centres.push_back(
        {std::round(random.Range(20.0f, WIDTH - 20.0f)), std::round(random.Range(20.0f, HEIGHT - 20.0f))});
  return centres;
}

// The pixel format of a window surface: asked of SDL's off-screen video driver (the format its
// windows share with an X11 desktop's), or that format itself when the driver is not there.
Uint32 WindowSurfaceFormat() {
  Uint32 format = SDL_PIXELFORMAT_RGB888;
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!started && SDL_VideoInit("offscreen") != 0) return format;
  if (SDL_Window* window = SDL_CreateWindow("format", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) format = surface->format->format;
    SDL_DestroyWindow(window);
  }
  if (!started) SDL_VideoQuit();
  return format;
}

// The plain SDL program: a software renderer on a window-format surface, one copy per quad.
struct PlainSdl {
  SDL_Surface* Surface = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  std::vector<SDL_FPoint> Centres;

  PlainSdl(const Engine::Texture& picture, std::vector<SDL_FPoint> centres) : Centres(std::move(centres)) {
    Surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, WindowSurfaceFormat());
    Renderer = SDL_CreateSoftwareRenderer(Surface);
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(QUAD_SIZE) * QUAD_SIZE * 4);
    SDL_ConvertPixels(QUAD_SIZE, QUAD_SIZE, SDL_PIXELFORMAT_RGBA32, picture.Bytes().data(), QUAD_SIZE * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), QUAD_SIZE * 4);
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, QUAD_SIZE, QUAD_SIZE);
    SDL_UpdateTexture(Texture, nullptr, argb.data(), QUAD_SIZE * 4);
    SDL_SetTextureBlendMode(Texture, SDL_BLENDMODE_BLEND);
  }
  ~PlainSdl() {
    SDL_DestroyTexture(Texture);
    SDL_DestroyRenderer(Renderer);
    SDL_FreeSurface(Surface);
  }
  PlainSdl(const PlainSdl&) = delete;
  PlainSdl& operator=(const PlainSdl&) = delete;

  void Frame() {
    SDL_SetRenderDrawColor(Renderer, 29, 79, 76, 255);
    SDL_RenderClear(Renderer);
    for (const SDL_FPoint& c : Centres) {
      SDL_FRect dst{c.x - QUAD_SIZE / 2.0f, c.y - QUAD_SIZE / 2.0f, QUAD_SIZE, QUAD_SIZE};
      SDL_RenderCopyF(Renderer, Texture, nullptr, &dst);
    }
    SDL_RenderFlush(Renderer);
  }
};

void BM_Render1000QuadsAgainstPlainSdl(benchmark::State& state) {
  auto texture = QuadTexture();
  std::vector<SDL_FPoint> centres = QuadCentres();
  PlainSdl plain(*texture, centres);

  Engine::Runtime runtime;
  auto& render = runtime.Service<Engine::RenderSystem>();
  render.SetBackend(Engine::SdlRenderBackend::CreateOffscreen(WIDTH, HEIGHT));
  runtime.Screen.Width = WIDTH;
  runtime.Screen.Height = HEIGHT;
  Engine::SceneObject& cam = runtime.ActiveScene().CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 10, 0});
  cam.GetTransform().SetEulerAngles({90, 0, 0});
  auto& camera = cam.AddComponent<Engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(HEIGHT / 200.0f);  // 100 pixels per world unit
  auto sprite = std::make_shared<Engine::Sprite>(texture, 100.0f);
  std::vector<Engine::Transform*> sprites;
  for (const SDL_FPoint& c : centres) {
    Engine::SceneObject& o = runtime.ActiveScene().CreateObject("Sprite");
    o.GetTransform().SetPosition({(c.x - WIDTH / 2.0f) / 100.0f, 0, (HEIGHT / 2.0f - c.y) / 100.0f});
    o.GetTransform().SetEulerAngles({90, 0, 0});
    o.AddComponent<Engine::SpriteRenderer>().SetSprite(sprite);
    sprites.push_back(&o.GetTransform());
  }
  runtime.StepFrames(2);  // warm up: buffers grown, texture uploaded
  // Each frame moves one sprite by a pixel and back, so that every frame is drawn in full.
  int frame = 0;
  Bench::RunRatio(
      state, [&] { plain.Frame(); },
      [&] {
        Engine::Transform& t = *sprites[static_cast<std::size_t>(frame) % sprites.size()];
        Engine::Vec3 p = t.Position();
        t.SetPosition({p.x + ((frame & 1) != 0 ? -0.01f : 0.01f), p.y, p.z});
        ++frame;
        runtime.StepFrames(1);
      });
  state.counters["world_triangles"] = render.LastFrame().WorldTriangles;
}
BENCHMARK(BM_Render1000QuadsAgainstPlainSdl)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
