/*
 * Keeps a mask on the compute side, lets kernels change it and copies the result to the mesh's
 * material. The mask's bytes go into _source, the InitTexture kernel copies them to _texture,
 * Paint lowers alpha there, and the progress kernel counts the cleared texels into _buffer.
 * OnLateUpdate then carries _texture to _renderTexture, the one the material shows. Init must
 * succeed before anything is painted or measured: _ready guards every dispatch, and without it the
 * measuring calls give the last stored share.
 */
#include "game/operations/gauze/TexturePainter.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ComputeTextureUpload.h"
#include "game/operations/gauze/GauzeKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using Engine::Compute::ComputeBuffer;
using Engine::Compute::ComputeDevice;
using Engine::Compute::ComputeTexture;
using Engine::Compute::ReadbackRequest;
using Engine::Compute::Rgba8;

// Only stores the references. Init builds the textures from them and Paint scales by _sourceMask's
// size, so a new mask needs a new Init.
void TexturePainter::Setup(std::shared_ptr<Engine::Compute::ComputeShader> shader,
                           std::shared_ptr<Engine::Texture> sourceMask, Engine::MeshRenderer* mesh) {
  _shader = std::move(shader);
  _sourceMask = std::move(sourceMask);
  _mesh = Engine::Ref<Engine::MeshRenderer>(mesh);
}

// Needs a mask that is neither null nor empty, which Init checks before calling.
void TexturePainter::CreateTexture() {
  const int width = _sourceMask->Width();
  const int height = _sourceMask->Height();
  _texture = std::make_shared<ComputeTexture>(width, height);
  // The source as the kernels read it: the same RGBA rows from the top.
  _source = std::make_shared<ComputeTexture>(width, height);
  std::vector<Rgba8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const std::span<const std::uint8_t> bytes = _sourceMask->Bytes();
  // The copy needs exactly one Rgba8 per texel: at 4 bytes each, a 512 × 256 mask must give 524288
  // bytes. With any other count nothing is copied and _source stays as constructed, so memcpy
  // never runs past either end.
  if (bytes.size() == pixels.size() * sizeof(Rgba8)) {
    std::memcpy(static_cast<void*>(pixels.data()), bytes.data(), bytes.size());
    _source->SetPixels(pixels);
  }
  _renderTexture = std::make_shared<Engine::RenderTexture>(width, height);
  _renderTexture->EnableRandomWrite = true;
  if (Engine::MeshRenderer* mesh = _mesh.Get()) mesh->GetMaterial().MainTexture = _renderTexture;
}

bool TexturePainter::Init() {
  // Cleared first, so an Init that fails after an earlier success leaves the painter inert.
  _ready = false;
  if (!_shader || !_shader->IsValid()) {
    Engine::Log::Error("TexturePainter '{}': no valid compute shader", Name());
    return false;
  }
  if (!_sourceMask || _sourceMask->IsEmpty()) {
    Engine::Log::Error("TexturePainter '{}': no source mask", Name());
    return false;
  }
  CreateTexture();
  // At least one element, since the measuring methods use index 0 without a check.
  _bufferSize = std::max(_bufferSize, 1);
  // emplace destroys the buffer of an earlier Init, so the new one has to be bound again below.
  _buffer.emplace(_bufferSize, 4);
  _progressArray.assign(static_cast<std::size_t>(_bufferSize), 0);

  _progressKernelIndex = _shader->FindKernel(PROGRESS_KERNEL);
  _paintKernelIndex = _shader->FindKernel(PAINT_KERNEL);
  _initTextureKernelIndex = _shader->FindKernel(INIT_TEXTURE_KERNEL);
  if (_progressKernelIndex < 0 || _paintKernelIndex < 0 || _initTextureKernelIndex < 0) return false;
  _shader->SetBuffer(_progressKernelIndex, PROGRESS_BUFFER_KEY, *_buffer);
  const std::optional<Engine::Compute::UInt3> groupSize = _shader->GetKernelThreadGroupSizes(_progressKernelIndex);
  // All three kernels share _texture, which is how the progress kernel sees what Paint changed.
  for (int kernel : {_progressKernelIndex, _paintKernelIndex, _initTextureKernelIndex})
    _shader->SetTexture(kernel, TEXTURE_KEY, _texture);
  _shader->SetTexture(_paintKernelIndex, SOURCE_TEXTURE_KEY, _source);
  _shader->SetTexture(_initTextureKernelIndex, SOURCE_TEXTURE_KEY, _source);
  // Speed and radius reach the shader only here, so call SetSuctionSpeed and SetPaintRadius before
  // Init.
  _shader->SetFloat(SUCTION_SPEED_KEY, _suctionSpeed);
  _shader->SetInt(PAINT_RADIUS_KEY, _paintRadius);

  // Rounded up: a size that is not a multiple of the group size still has its last texels
  // covered (the kernels clip the partial groups to the texture).
  const int gx = groupSize ? static_cast<int>(std::max<std::uint32_t>(groupSize->X, 1)) : 8;
  // The lower bound of 1 keeps the divisions below from dividing by zero; 8 matches the group size
  // the kernels register.
  const int gy = groupSize ? static_cast<int>(std::max<std::uint32_t>(groupSize->Y, 1)) : 8;
  // With groups of 8, a width of 100 gives 107 / 8 = 13 groups, reaching texel 104, while 96 gives
  // exactly 12.
  _threadGroupsX = (_texture->Width() + gx - 1) / gx;
  _threadGroupsY = (_texture->Height() + gy - 1) / gy;
  // Must come before the first dispatch, which DispatchKernel would otherwise refuse.
  _ready = true;

  _shader->SetInt(INIT_KEY, 0);
  (void)DispatchKernel(_initTextureKernelIndex);
  return true;
}

bool TexturePainter::DispatchKernel(int kernel) {
  if (!_ready || !_shader) return false;
  return _shader->Dispatch(kernel, _threadGroupsX, _threadGroupsY, 1);
}

// Turns the kernel's units back into a share: in a 100 × 50 mask, 1250 cleared texels count 12500
// units, and 12500 / 10 / 5000 = 0.25.
float TexturePainter::ShareOf(std::int32_t units) const {
  if (!_texture || _texture->Width() == 0 || _texture->Height() == 0) return 0;
  const double texels = static_cast<double>(_texture->Width()) * static_cast<double>(_texture->Height());
  return static_cast<float>(static_cast<double>(units) / CLEARED_TEXEL_UNITS / texels);
}

// The kernel adds to the element, so it is zeroed before each dispatch or counts would pile up.
// The result is returned without being stored in _prevProgress.
float TexturePainter::GetProgress() {
  if (!_ready || !HasBuffer()) return _prevProgress;
  _progressArray[0] = 0;
  _buffer->SetData(_progressArray);
  if (!DispatchKernel(_progressKernelIndex)) return _prevProgress;
  _buffer->GetData(_progressArray);
  return ShareOf(_progressArray[0]);
}

// Not a coroutine itself: the count is dispatched during the call and only the waiting is left to
// the task. If a step fails, request stays null and AwaitReadback falls back to the share passed
// here.
Engine::Task<float> TexturePainter::RequestProgress() {
  ComputeDevice* device = ComputeDevice::ForCurrentRuntime();
  std::shared_ptr<ReadbackRequest> request;
  if (_ready && HasBuffer() && device != nullptr) {
    _progressArray[0] = 0;
    _buffer->SetData(_progressArray);
    if (DispatchKernel(_progressKernelIndex)) request = device->RequestReadback(*_buffer);
  }
  return AwaitReadback(Engine::Ref<TexturePainter>(this), std::move(request), _prevProgress);
}

// Static, with a handle instead of this, so the suspended coroutine never relies on a painter that
// may be destroyed meanwhile.
Engine::Task<float> TexturePainter::AwaitReadback(Engine::Ref<TexturePainter> painter,
                                                  std::shared_ptr<ReadbackRequest> request, float last) {
  if (!request) {
    // Nothing to read (not initialised, or no device): one frame, so a caller looping on it
    // never spins inside a frame.
    co_await Engine::Wait::NextFrame();
    if (painter) Engine::Log::Info("Progress not retrieved");
    co_return last;
  }
  // Polled once per frame; the painter may go while the copy is in flight (the request holds
  // its own copy of the data).
  auto finished = [painter, request] { return !painter || request->Done(); };
  co_await Engine::Wait::Until(finished);
  // Looked up again after the wait, which also ends when the painter is gone.
  TexturePainter* self = painter.Get();
  if (self == nullptr) co_return last;
  co_return self->TakeResult(*request);
}

float TexturePainter::TakeResult(const ReadbackRequest& request) {
  if (request.HasError()) {
    Engine::Log::Info("Progress not retrieved");
    return _prevProgress;
  }
  const std::span<const std::int32_t> result = request.GetData();
  if (result.empty()) {
    Engine::Log::Info("Progress not retrieved");
    return _prevProgress;
  }
  // The one place that updates _prevProgress, so LastProgress reflects finished asynchronous
  // measures only.
  _prevProgress = ShareOf(result[0]);
  return _prevProgress;
}

// NaN would pass through clamp unchanged, hence the finite check first.
void TexturePainter::Paint(Engine::Vec2 pixelCoord) {
  if (!_ready || !std::isfinite(pixelCoord.x) || !std::isfinite(pixelCoord.y)) return;
  // The texel under the coordinate. Coordinates far outside the texture are pulled in to just
  // beyond the brush's reach first, so the conversion never overflows; the kernel clips the rest.
  const auto width = static_cast<float>(_sourceMask->Width());
  const auto height = static_cast<float>(_sourceMask->Height());
  const auto reach = static_cast<float>(std::max(_paintRadius, 0) + 1);
  // For a width of 512 and radius 128, reach is 129: u = 0.5 gives 256, while u = 5 gives 2560,
  // pulled in to 641, from where the brush still misses the last column.
  const float x = std::clamp(pixelCoord.x * width, -reach, width + reach);
  const float y = std::clamp(pixelCoord.y * height, -reach, height + reach);
  // y counts up from the bottom; the kernel turns it into a row from the top.
  _shader->SetVector(PAINT_BUFFER_KEY, Engine::Vec4(std::trunc(x), std::trunc(y), 0, 0));
  (void)DispatchKernel(_paintKernelIndex);
}

// Reuses the InitTexture kernel with the flag at 1, which keeps the source colours and zeroes
// alpha.
void TexturePainter::PaintAll() {
  if (!_ready) return;
  _shader->SetInt(INIT_KEY, 1);
  (void)DispatchKernel(_initTextureKernelIndex);
}

// Toggles only the mesh renderer; the mask can still be painted and measured while hidden.
void TexturePainter::SetActive(bool isActive) {
  if (Engine::MeshRenderer* mesh = _mesh.Get()) mesh->SetEnabled(isActive);
}

void TexturePainter::OnLateUpdate() {
  if (_texture && _renderTexture) (void)Engine::UploadComputeTexture(*_texture, *_renderTexture);
}

// With _ready false, later paints do nothing and later measures return the last share.
void TexturePainter::OnDestroy() {
  if (_buffer) _buffer->Release();
  _ready = false;
}
