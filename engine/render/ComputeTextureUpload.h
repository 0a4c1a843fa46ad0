#pragma once
// Shows what compute kernels wrote: copies the dirty rectangle of a ComputeTexture into a render
// Texture (a RenderTexture, usually) and marks the same rectangle dirty there, so the backend
// uploads only that part. Call it once per frame before rendering (ComputeTextureView does it for
// a sprite); both textures keep rows from the top, so rectangles carry over as they are.

#include "engine/compute/ComputeTexture.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

#include <memory>

namespace Engine {

// Takes the source's dirty rectangle and copies it. A target of another size is resized to the
// source first (and then copied whole). Returns the rectangle copied (empty when nothing changed).
TextureRect UploadComputeTexture(Compute::ComputeTexture& source, Texture& target);

// On an object with a SpriteRenderer: shows Source through a RenderTexture of its size, copying
// the dirty area every frame in the late phase (after the update phase's dispatches).
class ComputeTextureView : public Component {
 public:
  void SetSource(std::shared_ptr<Compute::ComputeTexture> source);
  [[nodiscard]] const std::shared_ptr<Compute::ComputeTexture>& Source() const { return _source; }
  [[nodiscard]] const std::shared_ptr<RenderTexture>& Target() const { return _target; }
  float PixelsPerUnit = 100;

 protected:
  void OnLateUpdate() override;

 private:
  std::shared_ptr<Compute::ComputeTexture> _source;
  std::shared_ptr<RenderTexture> _target;
};

}  // namespace Engine
