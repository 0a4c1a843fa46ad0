/*
 * Moves changed pixels from a compute texture to a render texture, and has the view component
 * repeat that in each late update. SetSource builds the target and puts it on the owner's sprite
 * renderer, so later uploads show through the same sprite.
 */
#include "engine/render/ComputeTextureUpload.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

TextureRect UploadComputeTexture(Compute::ComputeTexture& source, Texture& target) {
  if (source.Width() == 0 || source.Height() == 0) return {};
  if (target.Width() != source.Width() || target.Height() != source.Height()) {
    if (!target.Resize(source.Width(), source.Height())) return {};
    // After a resize the pending dirty area may cover only part of the image, but the target needs
    // every pixel.
    source.MarkDirty({0, 0, source.Width(), source.Height()});
  }
  const Compute::PixelRect dirty = source.TakeDirtyRect();
  if (dirty.Empty()) return {};
  const TextureRect rect{dirty.X, dirty.Y, dirty.Width, dirty.Height};
  target.CopyRegion(source.Bytes(), rect);
  return rect;
}

void ComputeTextureView::SetSource(std::shared_ptr<Compute::ComputeTexture> source) {
  _source = std::move(source);
  if (!_source) return;
  _target = std::make_shared<RenderTexture>(_source->Width(), _source->Height());
  // The new target has none of the source's pixels yet, so the first upload must copy everything.
  _source->MarkDirty({0, 0, _source->Width(), _source->Height()});
  if (SpriteRenderer* renderer = Owner().GetComponent<SpriteRenderer>())
    renderer->SetSprite(std::make_shared<Sprite>(_target, PixelsPerUnit));
}

void ComputeTextureView::OnLateUpdate() {
  if (_source && _target) UploadComputeTexture(*_source, *_target);
}

}  // namespace Engine
