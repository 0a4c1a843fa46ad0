#pragma once
// Pictures by asset path ("art/scalpel.svg", "art/mask.png"): one file is one Texture (and one
// full-picture Sprite) in memory for the life of the runtime (runtime.Service<TextureLibrary>()).
// Paths are relative to the runtime's assets folder; absolute paths and ".." are refused. A file
// that cannot be read logs one error and gives the checkerboard placeholder, so the missing
// picture is visible on screen; later requests for the same path return the same placeholder.

#include "engine/core/Runtime.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class TextureLibrary {
 public:
  explicit TextureLibrary(Runtime& runtime) : _runtime(runtime) {}
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  // SVG pictures are rasterised at their nominal size times SvgScale (at the first load).
  float SvgScale = 1;
  // SVG pictures are measured when loaded and rasterised when first drawn or read
  // (Texture::LoadFileOnFirstUse). Every host switches it on: scenes load far more pictures than
  // their first frames show.
  bool DecodeOnFirstUse = false;
  // Pictures decoded on first use keep their rasterised pixels in the data folder's
  // PICTURE_CACHE_FOLDER (PictureCache.h), so a later start copies them instead. Off in the
  // browser, whose data folder is synced storage, and where the runtime has no data folder.
  bool CacheRasterisedPictures = PICTURE_CACHE_BY_DEFAULT;
  static constexpr const char* PICTURE_CACHE_FOLDER = "cache/pictures";
#ifdef __EMSCRIPTEN__
  static constexpr bool PICTURE_CACHE_BY_DEFAULT = false;
#else
  static constexpr bool PICTURE_CACHE_BY_DEFAULT = true;
#endif

  // Decoding ahead (a window's host switches it on): from DECODE_AHEAD_AFTER_FRAMES frames on,
  // once the start is shown, the pictures still waiting for their first use are rasterised one at
  // a time on a worker thread, in the order they were loaded (a scene's first level before the
  // next), and handed to their textures at the start of a frame. Starting the next level then
  // finds its pictures ready instead of stalling on them. A picture the game needs before the
  // worker reaches it is decoded on first use as before. Nothing happens in a build without
  // threads.
  static constexpr int DECODE_AHEAD_AFTER_FRAMES = 60;
  void DecodeAheadInBackground();
  [[nodiscard]] bool DecodesAhead() const {
    return _aheadHandler.Value != 0;
  }

  [[nodiscard]] std::shared_ptr<Texture> LoadTexture(const std::string& path);
  // A sprite of the whole picture, pivot at the centre, 100 pixels per world unit.
  [[nodiscard]] std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  // The paths asked for so far whose picture is the checkerboard placeholder (unreadable when
  // loaded, or when first drawn), in path order: what a run showed as missing.
  [[nodiscard]] std::vector<std::string> PlaceholderPaths() const;
  // True when `path` has been asked for (its file opened, at least to measure it).
  [[nodiscard]] bool IsLoaded(const std::string& path) const {
    return _textures.count(path) != 0;
  }
  // The paths asked for so far whose pixels have been decoded (or were never deferred), in path
  // order: what a run has rasterised.
  [[nodiscard]] std::vector<std::string> DecodedPaths() const;

 private:
  // One picture being rasterised off the main thread.
  struct AheadJob {
    std::shared_ptr<Texture> Target;
    std::string Path;
    std::shared_ptr<const PictureCache> Cache;
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;
    bool Ok = false;
    std::atomic<bool> Done{false};
    std::thread Worker;
  };
  void DecodeAheadStep();
  // The data folder's picture cache, made at the first use (null: no caching).
  std::shared_ptr<const PictureCache> PictureCacheToUse();

  Runtime& _runtime;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
  std::vector<std::shared_ptr<Texture>> _loadOrder;  // pictures decoded on first use, as loaded
  std::size_t _aheadNext = 0;
  int _aheadFrames = 0;
  PhaseHandlerId _aheadHandler;
  std::unique_ptr<AheadJob> _ahead;
  std::shared_ptr<const PictureCache> _pictureCache;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
};

}  // namespace Engine
