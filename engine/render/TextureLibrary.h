#pragma once
// Pictures by asset path ("art/scalpel.svg", "art/mask.png"): one file is one Texture (and one
// full-picture Sprite) in memory for the life of the runtime (runtime.Service<TextureLibrary>()).
// Paths are relative to the runtime's assets folder; absolute paths and ".." are refused. A file
// that cannot be read logs one error and gives the checkerboard placeholder, so the missing
// picture is visible on screen; later requests for the same path return the same placeholder.

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class TextureLibrary {
 public:
  explicit TextureLibrary(Runtime& runtime) : _runtime(runtime) {}

  // SVG pictures are rasterised at their nominal size times SvgScale (at the first load).
  float SvgScale = 1;
  // SVG pictures are measured when loaded and rasterised when first drawn or read
  // (Texture::LoadFileOnFirstUse). Every host switches it on: scenes load far more pictures than
  // their first frames show.
  bool DecodeOnFirstUse = false;

  [[nodiscard]] std::shared_ptr<Texture> LoadTexture(const std::string& path);
  // A sprite of the whole picture, pivot at the centre, 100 pixels per world unit.
  [[nodiscard]] std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  // The paths asked for so far whose picture is the checkerboard placeholder (unreadable when
  // loaded, or when first drawn), in path order: what a run showed as missing.
  [[nodiscard]] std::vector<std::string> PlaceholderPaths() const;
  // The paths asked for so far whose pixels have been decoded (or were never deferred), in path
  // order: what a run has rasterised.
  [[nodiscard]] std::vector<std::string> DecodedPaths() const;

 private:
  Runtime& _runtime;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
};

}  // namespace Engine
