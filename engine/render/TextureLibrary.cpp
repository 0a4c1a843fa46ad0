#include "engine/render/TextureLibrary.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

std::shared_ptr<Texture> TextureLibrary::LoadTexture(const std::string& path) {
  auto it = _textures.find(path);
  if (it != _textures.end()) return it->second;
  std::shared_ptr<Texture> texture;
  if (!Files::IsSafeRelativePath(path)) {
    Log::Error("TextureLibrary: '{}' is not a relative path inside the assets folder", path);
  } else {
    auto loaded = std::make_shared<Texture>();
    const std::string file = Files::Join(_runtime.AssetsRoot, path);
    if (DecodeOnFirstUse ? loaded->LoadFileOnFirstUse(file, SvgScale) : loaded->LoadFile(file, SvgScale))
      texture = loaded;
  }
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
