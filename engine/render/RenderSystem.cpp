/*
 * Turns the registered components and submitted overlays into frames. DrawIfChanged drives each
 * one: Build picks the camera, gathers the world and orders the overlays, Record writes the result
 * as bytes, and Submit runs when those bytes differ from the last drawn frame's or a redraw is
 * forced. Record and Submit walk the same lists in the same order, so whatever else Submit hands
 * to the backend must be recorded too, or a change in it would go undrawn. The steps share _world,
 * _overlays and _frameCamera, which Build must set up first.
 */
#include "engine/render/RenderSystem.h"

#include "engine/compute/ComputeDevice.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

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
// Erasing keeps the order of the rest, which matters for cameras: MainCamera settles ties by
// registration order.
template <class T>
void EraseValue(std::vector<T*>& list, T* value, const char* what) {
  auto it = std::find(list.begin(), list.end(), value);
  if (!ENGINE_ASSERT(it != list.end(), "{} of '{}' removed but never registered", what, value->Name())) return;
  list.erase(it);
}
}  // namespace

// Starting with a null backend means _backend is never null, so the other methods use it
// unchecked. The handler captures this, hence its removal in the destructor.
RenderSystem::RenderSystem(Runtime& runtime) : _runtime(runtime), _backend(std::make_unique<NullRenderBackend>()) {
  _drawHandler = _runtime.AddPhaseHandler(
      FramePhase::Render, [this] { (void)DrawIfChanged(); }, DRAW_ORDER);
}

RenderSystem::~RenderSystem() {
  _runtime.RemovePhaseHandler(_drawHandler);
}

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
  if (!backend) {
    Log::Error("RenderSystem::SetBackend: null backend given; keeping the current one");
    return;
  }
  _backend = std::move(backend);
  // _lastDrawn describes what the previous backend was sent; the new one has drawn nothing yet, so
  // an equal record must not skip its first frame.
  _invalid = true;
}

// Only the pointer is kept, so changes made to the list after this call and before the drawing
// still show.
void RenderSystem::SubmitOverlay(const DrawList& list) {
  _overlays.push_back(&list);
}

void RenderSystem::AddRenderer(Renderer& renderer) {
  AddValue(_renderers, &renderer, "renderer");
}
void RenderSystem::RemoveRenderer(Renderer& renderer) {
  EraseValue(_renderers, &renderer, "renderer");
}
void RenderSystem::AddCamera(Camera& camera) {
  AddValue(_cameras, &camera, "camera");
}
void RenderSystem::RemoveCamera(Camera& camera) {
  EraseValue(_cameras, &camera, "camera");
}
void RenderSystem::AddForceField(ParticleForceField& field) {
  AddValue(_forceFields, &field, "force field");
}
void RenderSystem::RemoveForceField(ParticleForceField& field) {
  EraseValue(_forceFields, &field, "force field");
}

// A tagged camera beats an untagged one whatever their depths: tagged at depth 0 wins over
// untagged at depth 5. Within the same group the greater depth wins, and on equal depths the one
// registered first stays. Null when no camera is active.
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
  _invalid = true;
  (void)DrawIfChanged();
}

bool RenderSystem::DrawIfChanged() {
  _stats = {};
  // The submissions must be dropped here as well, or their pointers would pile up and outlive the
  // lists. _invalid is left alone, so a forced redraw stays pending.
  if (!_backend->Draws()) {
    _overlays.clear();
    return false;
  }
  Build();
  bool changed = _invalid || !SkipUnchangedFrames;
  if (SkipUnchangedFrames) {
    Record();
    changed = changed || _record != _lastDrawn;
  }
  if (changed) {
    Submit();
    // Recorded before the backend uploaded anything: a texture the upload changes (decoded on
    // first use) is seen as changed next frame, which draws it once more.
    _lastDrawn.swap(_record);
    _invalid = false;
    ++_framesDrawn;
    _stats.Drawn = true;
  }
  _overlays.clear();
  // Cleared because the camera may be destroyed before the next frame.
  _frameCamera = nullptr;
  return changed;
}

void RenderSystem::Build() {
  _frameCamera = MainCamera();
  // Without a camera _world is not rebuilt, which is why Record, DecodeDrawnPictures and Submit
  // test _frameCamera before reading it.
  if (_frameCamera != nullptr) {
    const Transform& t = _frameCamera->GetTransform();
    Vec2 screen(static_cast<float>(_runtime.Screen.Width), static_cast<float>(_runtime.Screen.Height));
    _world.Begin(_frameCamera->ViewProjection(), screen, t.Position(), t.Rotation());
    for (Renderer* renderer : _renderers)
      if (renderer->IsActiveAndEnabled()) renderer->BuildGeometry(_world);
    _world.Sort();
    for (const WorldBuilder::Item& item : _world.Items()) {
      ++_stats.WorldItems;
      _stats.WorldTriangles += static_cast<int>(item.IndexCount / 3);
    }
  }
  _stats.Overlays = static_cast<int>(_overlays.size());
  // Insertion sort: a handful of lists, stable, no allocation.
  for (std::size_t i = 1; i < _overlays.size(); ++i) {
    const DrawList* list = _overlays[i];
    std::size_t j = i;
    // The strict comparison keeps submission order on ties: sort orders 2, 1a, 1b become 1a, 2, 1b
    // and then 1a, 1b, 2.
    for (; j > 0 && _overlays[j - 1]->SortOrder > list->SortOrder; --j) _overlays[j] = _overlays[j - 1];
    _overlays[j] = list;
  }
}

void RenderSystem::PutBytes(const void* data, std::size_t size) {
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (size == 0) return;
  std::size_t at = _record.size();
  _record.resize(at + size);
  std::memcpy(_record.data() + at, data, size);
}

template <class T>
void RenderSystem::Put(const T& value) {
  // The value's raw bytes are the record, so a type holding pointers to its content, such as a
  // string, has to go through PutBytes with its length.
  static_assert(std::is_trivially_copyable_v<T>);
  PutBytes(&value, sizeof(T));
}

namespace {
// What identifies a texture's picture: the texture and its pixels' revision.
struct TextureKey {
  std::uint64_t Id = 0;
  std::uint64_t Revision = 0;
};
// No texture gives a key of zeros, so drawing without one is recorded too. Pixels are not copied
// into the record; a new revision stands for their change.
TextureKey KeyOf(const Texture* texture) {
  return texture != nullptr ? TextureKey{texture->Id(), texture->Revision()} : TextureKey{};
}
}  // namespace

void RenderSystem::Record() {
  _record.clear();
  Put(_backend->Width());
  Put(_backend->Height());
  Put(_runtime.Screen);
  Put(_frameCamera != nullptr ? _frameCamera->BackgroundColor : FallbackClearColor);
  if (_frameCamera != nullptr) {
    const auto& vertices = _world.Vertices();
    const auto& indices = _world.Indices();
    for (std::uint32_t index : _world.Order()) {
      const WorldBuilder::Item& item = _world.Items()[index];
      Put(KeyOf(item.Texture));
      // The counts go in before the data so that moving a vertex or index from one item to the
      // next changes the record even when the joined bytes are the same.
      Put(item.VertexCount);
      Put(item.IndexCount);
      PutBytes(vertices.data() + item.FirstVertex, item.VertexCount * sizeof(DrawVertex));
      PutBytes(indices.data() + item.FirstIndex, item.IndexCount * sizeof(std::uint32_t));
    }
  }
  for (const DrawList* list : _overlays) {
    Put(list->Vertices.size());
    PutBytes(list->Vertices.data(), list->Vertices.size() * sizeof(DrawVertex));
    Put(list->Indices.size());
    PutBytes(list->Indices.data(), list->Indices.size() * sizeof(std::uint32_t));
    for (const DrawCommand& command : list->Commands) {
      Put(command.FirstIndex);
      Put(command.IndexCount);
      Put(command.TextIndex);
      Put(command.Clip);
      // The rectangle is recorded only when it is used: DrawOverlays passes a null clip otherwise,
      // so a leftover ClipRect causes no redraw.
      if (command.Clip) Put(command.ClipRect);
      if (command.TextIndex >= 0 && static_cast<std::size_t>(command.TextIndex) < list->Texts.size()) {
        const DrawText& text = list->Texts[static_cast<std::size_t>(command.TextIndex)];
        Put(text.Text.size());
        PutBytes(text.Text.data(), text.Text.size());
        Put(text.FontSize);
        Put(text.Tint);
        Put(text.Rect);
        Put(text.Align);
        Put(text.Wrap);
        Put(text.Bold);
      } else {
        Put(KeyOf(command.Texture.get()));
      }
    }
  }
}

void RenderSystem::DecodeDrawnPictures() {
  _undecoded.clear();
  auto note = [this](const Texture* texture) {
    if (texture != nullptr && texture->IsDecodePending()) _undecoded.push_back(texture);
  };
  if (_frameCamera != nullptr)
    for (std::uint32_t index : _world.Order()) note(_world.Items()[index].Texture);
  for (const DrawList* list : _overlays)
    for (const DrawCommand& command : list->Commands)
      if (command.TextIndex < 0) note(command.Texture.get());
  // Counted before duplicates are removed: one picture used by two commands gets past this test
  // and becomes a single job.
  if (_undecoded.size() < 2) return;  // one picture or none: the backend decodes it as it draws
  // Sorting brings equal pointers together for unique, so that no two threads decode the same
  // texture.
  std::sort(_undecoded.begin(), _undecoded.end());
  _undecoded.erase(std::unique(_undecoded.begin(), _undecoded.end()), _undecoded.end());
  // Each call decodes a different texture; the device shares them out when they are worth it.
  _runtime.Service<Compute::ComputeDevice>().ParallelFor(static_cast<int>(_undecoded.size()), [this](int, int i) {
    (void)_undecoded[static_cast<std::size_t>(i)]->Bytes();
  });
}

void RenderSystem::Submit() {
  DecodeDrawnPictures();
  IRenderBackend& backend = *_backend;
  backend.BeginFrame(_frameCamera ? _frameCamera->BackgroundColor : FallbackClearColor);
  if (_frameCamera != nullptr) {
    const auto& vertices = _world.Vertices();
    const auto& indices = _world.Indices();
    for (std::uint32_t index : _world.Order()) {
      const WorldBuilder::Item& item = _world.Items()[index];
      // The vertex pointer is moved to the item's first vertex, so an item's indices count from
      // its own vertices. Overlay commands instead index into their list's whole vertex array.
      backend.DrawGeometry(item.Texture, vertices.data() + item.FirstVertex, static_cast<int>(item.VertexCount),
                           indices.data() + item.FirstIndex, static_cast<int>(item.IndexCount), nullptr);
    }
  }
  DrawOverlays();
  backend.EndFrame();
}

void RenderSystem::DrawOverlays() {
  for (const DrawList* list : _overlays) {
    for (const DrawCommand& command : list->Commands) {
      const PixelRect* clip = command.Clip ? &command.ClipRect : nullptr;
      if (command.TextIndex >= 0) {
        // A text index beyond the list's texts draws nothing, and the command is not treated as
        // geometry either.
        if (static_cast<std::size_t>(command.TextIndex) < list->Texts.size())
          _backend->DrawText(list->Texts[static_cast<std::size_t>(command.TextIndex)], clip);
        continue;
      }
      // The sum is taken in size_t and checked against the list: with 12 indices, a command
      // starting at 9 with a count of 6 would reach 15 and is skipped.
      if (command.IndexCount == 0 ||
          static_cast<std::size_t>(command.FirstIndex) + command.IndexCount > list->Indices.size())
        continue;
      _backend->DrawGeometry(command.Texture.get(), list->Vertices.data(), static_cast<int>(list->Vertices.size()),
                             list->Indices.data() + command.FirstIndex, static_cast<int>(command.IndexCount), clip);
    }
  }
}

}  // namespace Engine
