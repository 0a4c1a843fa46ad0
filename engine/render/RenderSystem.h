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
// Ownership: the system owns its backend. It never owns renderers, cameras or submitted draw
// lists; a submitted list must stay alive until this frame's Render phase has run, and the
// submission is forgotten after it.

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/WorldBuilder.h"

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

  // Builds and draws one frame now (the Render phase calls it; screenshots may call it again).
  void Draw();

  [[nodiscard]] Camera* MainCamera() const;
  // Clear colour when there is no camera.
  Color FallbackClearColor = Color::Hex(0x1d4f4c);

  struct FrameStats {
    int WorldItems = 0;
    int WorldTriangles = 0;
    int Overlays = 0;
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
  void DrawOverlays();

  Runtime& _runtime;
  std::unique_ptr<IRenderBackend> _backend;
  PhaseHandlerId _drawHandler;
  std::vector<Renderer*> _renderers;
  std::vector<Camera*> _cameras;
  std::vector<ParticleForceField*> _forceFields;
  std::vector<const DrawList*> _overlays;
  WorldBuilder _world;
  FrameStats _stats;
};

}  // namespace Engine
