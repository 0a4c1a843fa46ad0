#pragma once
// The painted area of the gauze operation: owns the blood mask (a compute texture shown on the
// mesh renderer through a render texture), the bindings of the "Gauze" kernels (GauzeKernels.h)
// and the read-back of the cleared share.
//
// Init builds the mask from _sourceMask (same size) and binds everything; Paint clears around a
// texture coordinate; GetProgress measures the cleared share at once (it reads the buffer back in
// the same call: for Init only); RequestProgress measures it asynchronously, the result arriving
// one or more frames later without the main thread ever waiting. Every dispatch covers the whole
// texture, partial groups at the right and bottom edges included.
//
// On destruction the counting buffer is released; a read-back still in flight keeps its own
// copy, and the task awaiting it ends with the last share instead of touching the painter.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/compute/Compute.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tasks/Tasks.h"

#include <memory>
#include <optional>
#include <vector>

class TexturePainter : public Engine::Component {
 public:
  static constexpr const char* PROGRESS_KERNEL = "GetProgress";
  static constexpr const char* PAINT_KERNEL = "Paint";
  static constexpr const char* INIT_TEXTURE_KERNEL = "InitTexture";
  static constexpr const char* PROGRESS_BUFFER_KEY = "FillingPixelsCount";
  static constexpr const char* PAINT_BUFFER_KEY = "PixelToPaint";
  static constexpr const char* TEXTURE_KEY = "MainTexture";
  static constexpr const char* SOURCE_TEXTURE_KEY = "SourceTexture";
  static constexpr const char* SUCTION_SPEED_KEY = "SuctionSpeed";
  static constexpr const char* PAINT_RADIUS_KEY = "PaintRadius";
  static constexpr const char* INIT_KEY = "Init";

  // Sets what the scene otherwise authors (tests and code-built scenes); call before Init.
  void Setup(std::shared_ptr<Engine::Compute::ComputeShader> shader, std::shared_ptr<Engine::Texture> sourceMask,
             Engine::MeshRenderer* mesh);
  void SetSuctionSpeed(float speed) { _suctionSpeed = speed; }
  void SetPaintRadius(int radius) { _paintRadius = radius; }

  // Builds the texture, buffer and bindings and fills the mask from the source. False (error
  // logged) without a valid shader or source mask; the painter then paints and measures nothing.
  bool Init();
  [[nodiscard]] bool IsReady() const { return _ready; }

  // The cleared share, 0 to 1, measured now (a blocking read of the buffer).
  [[nodiscard]] float GetProgress();
  // Starts a measure and returns a task giving the cleared share once the read-back is done (one
  // or more frames later); an error logs "Progress not retrieved" and gives the last share.
  [[nodiscard]] Engine::Task<float> RequestProgress();
  // Clears around the texture coordinate (u, v), one dispatch's worth.
  void Paint(Engine::Vec2 pixelCoord);
  // Fills the whole mask as cleared.
  void PaintAll();
  void SetActive(bool isActive);

  [[nodiscard]] float LastProgress() const { return _prevProgress; }
  [[nodiscard]] int ThreadGroupsX() const { return _threadGroupsX; }
  [[nodiscard]] int ThreadGroupsY() const { return _threadGroupsY; }
  [[nodiscard]] const std::shared_ptr<Engine::Compute::ComputeTexture>& MaskTexture() const { return _texture; }
  [[nodiscard]] const std::shared_ptr<Engine::RenderTexture>& ShownTexture() const { return _renderTexture; }
  [[nodiscard]] Engine::MeshRenderer* Mesh() const { return _mesh.Get(); }
  [[nodiscard]] bool HasBuffer() const { return _buffer && _buffer->IsValid(); }

  static void Describe(Engine::TypeBuilder<TexturePainter>& t);

 protected:
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void CreateTexture();
  [[nodiscard]] bool DispatchKernel(int kernel);
  [[nodiscard]] float ShareOf(std::int32_t units) const;
  // Takes a finished request's data; the last share on error.
  float TakeResult(const Engine::Compute::ReadbackRequest& request);
  static Engine::Task<float> AwaitReadback(Engine::Ref<TexturePainter> painter,
                                           std::shared_ptr<Engine::Compute::ReadbackRequest> request, float last);

  std::shared_ptr<Engine::Compute::ComputeShader> _shader;
  std::shared_ptr<Engine::Texture> _sourceMask;
  Engine::Ref<Engine::MeshRenderer> _mesh;
  float _suctionSpeed = 0.3f;
  int _paintRadius = 128;

  std::shared_ptr<Engine::Compute::ComputeTexture> _texture;
  std::shared_ptr<Engine::Compute::ComputeTexture> _source;
  std::shared_ptr<Engine::RenderTexture> _renderTexture;
  std::optional<Engine::Compute::ComputeBuffer> _buffer;
  std::vector<std::int32_t> _progressArray;
  int _progressKernelIndex = -1;
  int _paintKernelIndex = -1;
  int _initTextureKernelIndex = -1;
  int _bufferSize = 1;
  int _threadGroupsX = 0;
  int _threadGroupsY = 0;
  float _prevProgress = 0;
  bool _ready = false;
};
