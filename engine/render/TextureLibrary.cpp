/*
 * Loads textures and sprites by path, keeping one shared object per path in a map, and can
 * rasterise pending pictures ahead of use. Loading queues textures whose pixels are still pending
 * in load order. Once background decoding is enabled, an Input phase handler walks that queue with
 * one worker thread at a time. The worker touches only its job, and a later handler call gives the
 * pixels to the texture.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace Engine {

namespace {
// Cuts at the first dot of the last path component: "ui/sword.hd.png" gives "sword", and ".png"
// gives an empty name.
std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

// The handler captures this, so it is removed first. The worker writes into the job that _ahead
// owns, so it must be joined before that job is freed.
TextureLibrary::~TextureLibrary() {
  if (_aheadHandler.Value != 0) _runtime.RemovePhaseHandler(_aheadHandler);
  if (_ahead && _ahead->Worker.joinable()) _ahead->Worker.join();
}

void TextureLibrary::DecodeAheadInBackground() {
  if (!BUILD_HAS_THREADS || _aheadHandler.Value != 0) return;
  _aheadHandler = _runtime.AddPhaseHandler(FramePhase::Input, [this] { DecodeAheadStep(); });
}

void TextureLibrary::DecodeAheadStep() {
  if (_aheadFrames < DECODE_AHEAD_AFTER_FRAMES) {
    ++_aheadFrames;
    return;
  }
  if (_ahead) {
    // Acquire pairs with the worker's release store, making Ok and Pixels visible here. An
    // unfinished job is left for a later frame, so the frame never waits on it.
    if (!_ahead->Done.load(std::memory_order_acquire)) return;
    _ahead->Worker.join();
    // Refused when the picture was needed (and decoded) meanwhile; a failure is left for the
    // first use to report.
    if (_ahead->Ok) (void)_ahead->Target->AdoptPendingPixels(_ahead->Path, std::move(_ahead->Pixels));
    _ahead.reset();
  }
  while (_aheadNext < _loadOrder.size() && !_loadOrder[_aheadNext]->IsDecodePending()) ++_aheadNext;
  if (_aheadNext >= _loadOrder.size()) {
    _loadOrder.clear();  // all decoded; later loads start a new list
    _aheadNext = 0;
    return;
  }
  _ahead = std::make_unique<AheadJob>();
  AheadJob* job = _ahead.get();
  job->Target = _loadOrder[_aheadNext++];
  // Copied into the job on this thread, so the worker need not read the texture, which may be
  // decoded or changed meanwhile.
  job->Path = job->Target->PendingPath();
  job->Cache = job->Target->PendingCache();
  job->Width = job->Target->Width();
  job->Height = job->Target->Height();
  job->Worker = std::thread([job] {
    std::string error;
    job->Ok = Texture::RasteriseSvg(job->Path, job->Width, job->Height, job->Pixels, error, job->Cache.get());
    Texture::ReleaseThreadState();
    job->Done.store(true, std::memory_order_release);
  });
}

std::shared_ptr<const PictureCache> TextureLibrary::PictureCacheToUse() {
  if (!CacheRasterisedPictures || _runtime.DataDir.empty()) return nullptr;
  const std::string folder = Files::Join(_runtime.DataDir, PICTURE_CACHE_FOLDER);
  // A changed data folder gets a new cache object; textures still pending keep sharing the one
  // they were loaded with.
  if (!_pictureCache || _pictureCache->Folder() != folder) _pictureCache = std::make_shared<PictureCache>(folder);
  return _pictureCache;
}

std::shared_ptr<Texture> TextureLibrary::LoadTexture(const std::string& path) {
  auto it = _textures.find(path);
  if (it != _textures.end()) return it->second;
  std::shared_ptr<Texture> texture;
  if (!Files::IsSafeRelativePath(path)) {
    Log::Error("TextureLibrary: '{}' is not a relative path inside the assets folder", path);
  } else {
    auto loaded = std::make_shared<Texture>();
    const std::string file = Files::Join(_runtime.AssetsRoot, path);
    if (DecodeOnFirstUse ? loaded->LoadFileOnFirstUse(file, SvgScale, PictureCacheToUse())
                         : loaded->LoadFile(file, SvgScale))
      texture = loaded;
    if (texture && texture->IsDecodePending()) _loadOrder.push_back(texture);
  }
  // The placeholder is stored under the path like any texture, so a failed load is not retried or
  // logged again on the next request.
  if (!texture) texture = Texture::MakePlaceholder();
  texture->SetAssetIdentity(path, NameOf(path));
  _textures.emplace(path, texture);
  return texture;
}

std::shared_ptr<Sprite> TextureLibrary::LoadSprite(const std::string& path) {
  auto it = _sprites.find(path);
  if (it != _sprites.end()) return it->second;
  auto sprite = std::make_shared<Sprite>(LoadTexture(path));
  sprite->SetAssetIdentity(path, NameOf(path));
  _sprites.emplace(path, sprite);
  return sprite;
}

std::vector<std::string> TextureLibrary::PlaceholderPaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, texture] : _textures)
    if (texture->IsPlaceholder()) paths.push_back(path);
  return paths;
}

std::vector<std::string> TextureLibrary::DecodedPaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, texture] : _textures)
    if (!texture->IsDecodePending() && !texture->IsPlaceholder()) paths.push_back(path);
  return paths;
}

}  // namespace Engine
