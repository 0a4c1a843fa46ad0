#pragma once
// Rendering: cameras, renderers on scene objects (sprite, mesh, line, trail, particle effects),
// materials, textures and render textures, text, screenshots, and the backends that draw them.
//
// RenderSystem is the module's runtime service (runtime.Service<RenderSystem>()). Renderers and
// cameras register themselves while active, so a frame never scans the scene. In the Render
// phase it projects every active renderer through Camera::Main(), sorts the world back to front
// (sort order, then distance) and draws it, then draws the overlay draw lists submitted this frame
// by ascending SortOrder (ties: submission order). The null backend (the default) draws nothing
// and RenderSystem then builds no geometry at all; simulation (particles, trails) runs regardless.
//
// Redraw skipping: a frame whose picture would be the same as the last drawn one is not sent to
// the backend at all (and the host does not present it). The comparison is exact: each frame's
// draw stream (clear colour, output size, every vertex, index, clip and text run, and the identity
// and revision of every texture drawn) is recorded and compared with the last drawn frame's, so
// whatever changes the picture (a transform, a material value, a texture's pixels, a UI element,
// the camera, a particle) makes the frame drawn, and nothing else does. Invalidate() forces the
// next frame (the window was exposed or resized, the backend changed).
//
// Pictures decoded on first use (TextureLibrary): the ones a drawn frame needs are decoded before
// it is sent, side by side on the compute device's threads, rather than one after another as
// the backend meets them.
//
// Ownership: the system owns its backend. It never owns renderers, cameras or submitted draw
// lists; a submitted list must stay alive until this frame's Render phase has run, and the
// submission is forgotten after it.

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/WorldBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Renderer;
class ParticleForceField;

class RenderSystem {
 public:
  // Order of the drawing handler in FramePhase::Render: overlays must be submitted before it.
  static constexpr int DRAW_ORDER = 1000;

  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The executable installs the backend; a null backend is there until then.
  void SetBackend(std::unique_ptr<IRenderBackend> backend);
  [[nodiscard]] IRenderBackend& Backend() { return *_backend; }

  // Queues a screen-space list for this frame's drawing (see the ownership note above).
  void SubmitOverlay(const DrawList& list);

  // Builds and draws one frame now, changed or not (screenshots and tools).
  void Draw();
  // Builds the frame and draws it when its picture differs from the last drawn one (the Render
  // phase calls this). True when it was drawn.
  bool DrawIfChanged();
  // The next DrawIfChanged draws whatever it finds.
  void Invalidate() { _invalid = true; }
  // Off: every frame is drawn (for measuring the renderer itself).
  bool SkipUnchangedFrames = true;
  // Frames sent to the backend since the start (the host presents only when this moved).
  [[nodiscard]] std::uint64_t FramesDrawn() const { return _framesDrawn; }

  [[nodiscard]] Camera* MainCamera() const;
  // Clear colour when there is no camera.
  Color FallbackClearColor = Color::Hex(0x1d4f4c);

  struct FrameStats {
    int WorldItems = 0;
    int WorldTriangles = 0;
    int Overlays = 0;
    bool Drawn = false;  // false when the frame was skipped as unchanged (or nothing draws)
  };
  [[nodiscard]] const FrameStats& LastFrame() const { return _stats; }
  // The world geometry of the last drawn frame (for tests and tools).
  [[nodiscard]] const WorldBuilder& World() const { return _world; }

  // Registration, called by the components themselves on activation and deactivation.
  void AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddForceField(ParticleForceField& field);
  void RemoveForceField(ParticleForceField& field);
  [[nodiscard]] const std::vector<ParticleForceField*>& ForceFields() const { return _forceFields; }
  [[nodiscard]] std::size_t RendererCount() const { return _renderers.size(); }

 private:
  // Draw in three steps: build the world and order the overlays, record the frame's draw
  // stream, send it to the backend.
  void Build();
  void Record();
  void DecodeDrawnPictures();
  void Submit();
  void DrawOverlays();
  template <class T>
  void Put(const T& value);
  void PutBytes(const void* data, std::size_t size);

  Runtime& _runtime;
  std::unique_ptr<IRenderBackend> _backend;
  PhaseHandlerId _drawHandler;
  std::vector<Renderer*> _renderers;
  std::vector<Camera*> _cameras;
  std::vector<ParticleForceField*> _forceFields;
  std::vector<const DrawList*> _overlays;
  WorldBuilder _world;
  FrameStats _stats;
  Camera* _frameCamera = nullptr;          // during one Draw only
  std::vector<std::uint8_t> _record;       // this frame's draw stream
  std::vector<const Texture*> _undecoded;  // pictures this frame draws that wait for decoding
  std::vector<std::uint8_t> _lastDrawn;    // the last drawn frame's
  bool _invalid = true;
  std::uint64_t _framesDrawn = 0;
};

}  // namespace Engine
