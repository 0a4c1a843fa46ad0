#include "engine/render/RenderSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine {

namespace {
// Registries follow the rule of docs/lifetimes.md: a component registers once on activation and
// leaves on deactivation, so a second registration or a removal of a stranger is a bug.
template <class T>
void AddValue(std::vector<T*>& list, T* value, const char* what) {
  if (!ENGINE_ASSERT(std::find(list.begin(), list.end(), value) == list.end(), "{} of '{}' registered twice", what,
                     value->Name()))
    return;
  list.push_back(value);
}
template <class T>
void EraseValue(std::vector<T*>& list, T* value, const char* what) {
  auto it = std::find(list.begin(), list.end(), value);
  if (!ENGINE_ASSERT(it != list.end(), "{} of '{}' removed but never registered", what, value->Name())) return;
  list.erase(it);
}
}  // namespace

RenderSystem::RenderSystem(Runtime& runtime) : _runtime(runtime), _backend(std::make_unique<NullRenderBackend>()) {
  _drawHandler = _runtime.AddPhaseHandler(FramePhase::Render, [this] { Draw(); }, DRAW_ORDER);
}

RenderSystem::~RenderSystem() { _runtime.RemovePhaseHandler(_drawHandler); }

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
  if (!backend) {
    Log::Error("RenderSystem::SetBackend: null backend given; keeping the current one");
    return;
  }
  _backend = std::move(backend);
}

void RenderSystem::SubmitOverlay(const DrawList& list) { _overlays.push_back(&list); }

void RenderSystem::AddRenderer(Renderer& renderer) { AddValue(_renderers, &renderer, "renderer"); }
void RenderSystem::RemoveRenderer(Renderer& renderer) { EraseValue(_renderers, &renderer, "renderer"); }
void RenderSystem::AddCamera(Camera& camera) { AddValue(_cameras, &camera, "camera"); }
void RenderSystem::RemoveCamera(Camera& camera) { EraseValue(_cameras, &camera, "camera"); }
void RenderSystem::AddForceField(ParticleForceField& field) { AddValue(_forceFields, &field, "force field"); }
void RenderSystem::RemoveForceField(ParticleForceField& field) { EraseValue(_forceFields, &field, "force field"); }

Camera* RenderSystem::MainCamera() const {
  Camera* best = nullptr;
  bool bestTagged = false;
  for (Camera* camera : _cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    bool tagged = camera->Owner().Tag() == Camera::MAIN_CAMERA_TAG;
    if (best == nullptr || (tagged && !bestTagged) || (tagged == bestTagged && camera->Depth() > best->Depth())) {
      best = camera;
      bestTagged = tagged;
    }
  }
  return best;
}

void RenderSystem::Draw() {
  _stats = {};
  IRenderBackend& backend = *_backend;
  if (!backend.Draws()) {
    _overlays.clear();
    return;
  }
  Camera* camera = MainCamera();
  backend.BeginFrame(camera ? camera->BackgroundColor : FallbackClearColor);
  if (camera != nullptr) {
    const Transform& t = camera->GetTransform();
    Vec2 screen(static_cast<float>(_runtime.Screen.Width), static_cast<float>(_runtime.Screen.Height));
    _world.Begin(camera->ViewProjection(), screen, t.Position(), t.Rotation());
    for (Renderer* renderer : _renderers)
      if (renderer->IsActiveAndEnabled()) renderer->BuildGeometry(_world);
    _world.Sort();
    const auto& vertices = _world.Vertices();
    const auto& indices = _world.Indices();
    for (std::uint32_t index : _world.Order()) {
      const WorldBuilder::Item& item = _world.Items()[index];
      backend.DrawGeometry(item.Texture, vertices.data() + item.FirstVertex, static_cast<int>(item.VertexCount),
                           indices.data() + item.FirstIndex, static_cast<int>(item.IndexCount), nullptr);
      ++_stats.WorldItems;
      _stats.WorldTriangles += static_cast<int>(item.IndexCount / 3);
    }
  }
  DrawOverlays();
  backend.EndFrame();
}

void RenderSystem::DrawOverlays() {
  // Insertion sort: a handful of lists, stable, no allocation.
  for (std::size_t i = 1; i < _overlays.size(); ++i) {
    const DrawList* list = _overlays[i];
    std::size_t j = i;
    for (; j > 0 && _overlays[j - 1]->SortOrder > list->SortOrder; --j) _overlays[j] = _overlays[j - 1];
    _overlays[j] = list;
  }
  for (const DrawList* list : _overlays) {
    ++_stats.Overlays;
    for (const DrawCommand& command : list->Commands) {
      const PixelRect* clip = command.Clip ? &command.ClipRect : nullptr;
      if (command.TextIndex >= 0) {
        if (static_cast<std::size_t>(command.TextIndex) < list->Texts.size())
          _backend->DrawText(list->Texts[static_cast<std::size_t>(command.TextIndex)], clip);
        continue;
      }
      if (command.IndexCount == 0 ||
          static_cast<std::size_t>(command.FirstIndex) + command.IndexCount > list->Indices.size())
        continue;
      _backend->DrawGeometry(command.Texture.get(), list->Vertices.data(), static_cast<int>(list->Vertices.size()),
                             list->Indices.data() + command.FirstIndex, static_cast<int>(command.IndexCount), clip);
    }
  }
  _overlays.clear();
}

}  // namespace Engine
