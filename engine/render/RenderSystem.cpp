#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine {

namespace {
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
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

void RenderSystem::AddRenderer(Renderer& renderer) {
  if (std::find(_renderers.begin(), _renderers.end(), &renderer) == _renderers.end()) _renderers.push_back(&renderer);
}
void RenderSystem::RemoveRenderer(Renderer& renderer) { EraseValue(_renderers, &renderer); }
void RenderSystem::AddCamera(Camera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}
void RenderSystem::RemoveCamera(Camera& camera) { EraseValue(_cameras, &camera); }
void RenderSystem::AddForceField(ParticleForceField& field) {
  if (std::find(_forceFields.begin(), _forceFields.end(), &field) == _forceFields.end()) _forceFields.push_back(&field);
}
void RenderSystem::RemoveForceField(ParticleForceField& field) { EraseValue(_forceFields, &field); }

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
