#pragma once
// Settings of the save store: file names, the saves folder, and whether (and with which key) the
// JSON text is scrambled in development and release builds. Looked up once as the built-in
// resource "GameSaverSettings"; without it the defaults below are used.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace Brivan::GameSaver {

// Holds one record object in place of a save file while authoring. This engine has no authoring
// editor, so the holders are kept for the data format and never consulted.
class ScriptableSaveDataBase : public Engine::Asset {
 public:
  // Marks the asset changed for an editor; nothing to do in a game build.
  void SetDirty() {}
};

template <class T>
class ScriptableSaveDataGeneric : public ScriptableSaveDataBase {
 public:
  [[nodiscard]] T* SaveObject() const { return _saveObject.get(); }
  void SetSaveObject(std::shared_ptr<T> object) { _saveObject = std::move(object); }

 private:
  std::shared_ptr<T> _saveObject;
};

class GameSaverSettings : public Engine::Asset {
 public:
  struct ProfileOverride {
    std::string Name;
    std::shared_ptr<ScriptableSaveDataBase> Profile;
    static void Describe(Engine::TypeBuilder<ProfileOverride>& t);
  };

  [[nodiscard]] const std::string& SaveName() const { return _saveName; }
  void SetSaveName(std::string name) { _saveName = std::move(name); }
  [[nodiscard]] const std::string& ProfilePrefix() const { return _profilePrefix; }
  [[nodiscard]] const std::string& DefaultProfileName() const { return _defaultProfileName; }
  [[nodiscard]] const std::string& SavesRelativeDirectory() const { return _savesRelativeDirectory; }
  void SetSavesRelativeDirectory(std::string dir) { _savesRelativeDirectory = std::move(dir); }
  [[nodiscard]] bool EncryptInDevBuilds() const { return _encryptInDevBuilds; }
  [[nodiscard]] bool EncryptInRelease() const { return _encryptInRelease; }
  [[nodiscard]] int EncryptionKey() const { return _encryptionKey; }
  [[nodiscard]] const std::shared_ptr<ScriptableSaveDataBase>& SaveOverride() const { return _saveOverride; }
  [[nodiscard]] const std::vector<ProfileOverride>& ProfileOverrides() const { return _profileOverrides; }

  // The holder of `name` whose record type is T, if any (the first that fits).
  template <class T>
  bool TryGetProfileOverride(const std::string& name, ScriptableSaveDataGeneric<T>*& holder) const {
    for (const auto& o : _profileOverrides) {
      if (o.Name != name || !o.Profile) continue;
      if (auto* h = dynamic_cast<ScriptableSaveDataGeneric<T>*>(o.Profile.get())) {
        holder = h;
        return true;
      }
    }
    holder = nullptr;
    return false;
  }

  // Puts back the default of every file setting that could lead outside the data folder: a saves
  // folder that is absolute, empty or climbs out with "..", a save name or profile prefix that is
  // not a plain file name. Each is logged as an error. True when all were safe.
  bool RefuseUnsafePaths();

  // New settings with the values made in code (the store keeps one per runtime).
  static std::shared_ptr<GameSaverSettings> DefaultSettings();

  static void Describe(Engine::TypeBuilder<GameSaverSettings>& t);

 private:
  std::string _saveName = "SData";
  std::string _profilePrefix = "Profile_";
  std::string _defaultProfileName = "Default";
  std::string _savesRelativeDirectory = "Prog";
  std::shared_ptr<ScriptableSaveDataBase> _saveOverride;
  std::vector<ProfileOverride> _profileOverrides;
  bool _encryptInDevBuilds = false;
  bool _encryptInRelease = true;
  int _encryptionKey = -418;
};

}  // namespace Brivan::GameSaver
