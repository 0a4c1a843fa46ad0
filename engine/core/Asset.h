#pragma once
// Data assets: objects loaded from JSON files under assets/ (items, settings, clips, meshes...).
// One file is one object in memory: the asset cache (engine/authoring/AssetCache.h) hands out the
// same shared_ptr for the same path, so game code may compare assets by identity. The base class
// stays in core (meshes derive from it); reading files is the authoring module's job.

#include <string>

namespace Engine {

class Asset {
 public:
  virtual ~Asset() = default;
  // Path relative to the assets folder ("items/blade-1.item.json"); empty for assets made in code.
  [[nodiscard]] const std::string& AssetPath() const { return _assetPath; }
  // The asset's name: its file name without folders and extensions, unless set otherwise.
  [[nodiscard]] const std::string& AssetName() const { return _assetName; }
  void SetAssetIdentity(std::string path, std::string name) {
    _assetPath = std::move(path);
    _assetName = std::move(name);
  }
  // Called once after the fields were read (derived data, validation that logs).
  virtual void OnLoaded() {}

 private:
  std::string _assetPath;
  std::string _assetName;
};

}  // namespace Engine
