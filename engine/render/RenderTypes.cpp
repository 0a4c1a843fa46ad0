/*
 * Registers the render types with the type registry and supplies the loaders that turn picture
 * files into Texture and Sprite assets. A loader asks the runtime's TextureLibrary when the
 * request has a runtime and otherwise reads the file itself; either way a picture that could not
 * be had comes back as null.
 */
#include "engine/render/RenderTypes.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLibrary.h"

namespace Engine {

namespace {

// Pictures go through the runtime's TextureLibrary, so a path is one Texture (and one Sprite)
// whether a scene field or code asked for it. Without a runtime the picture is read directly.
std::shared_ptr<Texture> LoadPicture(const AssetFileRequest& request) {
  if (request.OwnerRuntime != nullptr) {
    std::shared_ptr<Texture> texture = request.OwnerRuntime->Service<TextureLibrary>().LoadTexture(request.Path);
    // The library's placeholder is turned into null, so the caller can tell a missing picture from
    // a real one.
    return texture->IsPlaceholder() ? nullptr : texture;
  }
  // This branch shares nothing: two requests for the same file give two separate textures. It
  // reads FullPath, whereas the library is asked by Path.
  auto texture = std::make_shared<Texture>();
  if (!texture->LoadFile(request.FullPath)) return nullptr;
  return texture;
}

std::shared_ptr<Sprite> LoadPictureSprite(const AssetFileRequest& request) {
  if (request.OwnerRuntime != nullptr) {
    std::shared_ptr<Sprite> sprite = request.OwnerRuntime->Service<TextureLibrary>().LoadSprite(request.Path);
    // A sprite is only as good as its picture, so one with no texture or a placeholder also counts
    // as a failed load.
    return sprite->Texture == nullptr || sprite->Texture->IsPlaceholder() ? nullptr : sprite;
  }
  // There is no runtime at this point, so LoadPicture takes its direct branch.
  std::shared_ptr<Texture> texture = LoadPicture(request);
  return texture ? std::make_shared<Sprite>(std::move(texture)) : nullptr;
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
  // Camera stands for the whole batch: once it is registered, a repeated call returns without
  // registering anything twice.
  if (registry.Find<Camera>() != nullptr) return;
  const std::vector<std::string> pictures = {"png", "svg"};
  // The lambda's declared return type converts the specific pointer to the shared_ptr<Asset> the
  // loader returns.
  registry.Register<Texture>("Texture").LoadsFiles(
      pictures, [](const AssetFileRequest& r) -> std::shared_ptr<Asset> { return LoadPicture(r); });
  registry.Register<Sprite>("Sprite").LoadsFiles(
      pictures, [](const AssetFileRequest& r) -> std::shared_ptr<Asset> { return LoadPictureSprite(r); });
  registry.Register<MaterialFloat>("MaterialFloat");
  registry.Register<Material>("Material");
  registry.Register<Camera>("Camera");
  registry.Register<ParticleBurst>("ParticleBurst");
  // The base carries _sortingOrder and _sharedMaterial for every renderer.
  registry.Register<Renderer>("Renderer");
  registry.Register<SpriteRenderer>("SpriteRenderer").Base<Renderer>();
  registry.Register<MeshRenderer>("MeshRenderer").Base<Renderer>();
  registry.Register<LineRenderer>("LineRenderer").Base<Renderer>();
  registry.Register<TrailRenderer>("TrailRenderer").Base<Renderer>();
  registry.Register<ParticleEffect>("ParticleEffect").Base<Renderer>();
  registry.Register<ParticleForceField>("ParticleForceField");
  registry.Register<ProceduralMesh>("ProceduralMesh");
}

}  // namespace Engine
