#pragma once
// The save store: one save record and any number of named profile records per record type, kept
// in memory for the process and mirrored to JSON files in the saves folder (see JsonSaver.h and
// docs/save-format.md). Everything is class-level: a game binds the store to its record types by
// deriving from GameSaverGeneric<Save, Profile>.
//
// Names of profiles and pictures become file names, so a name that could leave the saves folder
// (a separator, "..", an absolute path) is refused with an error and nothing is written.

#include "engine/core/Callback.h"
#include "game/save/GameSaverSettings.h"

#include <memory>

namespace Engine {
class Texture;
}
#include <string>

namespace Brivan::GameSaver {

class ISaveLoadReciever {
 public:
  virtual ~ISaveLoadReciever() = default;
  virtual void OnBeforeSerialize() = 0;
  virtual void OnAfterDeserialize() = 0;
};

class GameSaverBase {
 public:
  // The settings in use: the resource "GameSaverSettings", else the defaults; held once found.
  static GameSaverSettings& Settings();
  // Deletes every file directly in the saves folder, then raises OnSavesDeleted.
  static void DeleteAllSaves();
  // Deletes every file directly in the saves folder; raises nothing.
  static void DeleteSaves();

  // Writes the texture as PNG to the saves folder as <name>.png (never scrambled). False (logged)
  // for a refused name or a failed write.
  static bool SaveTexture(const Engine::Texture& texture, const std::string& name);
  // The picture <name>.png from the saves folder, or null when there is none (or it is no PNG).
  static std::shared_ptr<Engine::Texture> LoadTexture(const std::string& name);

  // Forgets the held settings (tests switch data folders and settings between cases).
  static void ResetSettingsForTests();
  // Uses these settings instead of the resource lookup (tests).
  static void SetSettingsForTests(std::shared_ptr<GameSaverSettings> settings);

 protected:
  static std::string GetProfileFileName(const std::string& profileName);
  // A profile or picture name that stays a plain file name inside the saves folder.
  static bool IsValidName(const std::string& name, const char* what);
  // Sets JsonSaver::EncryptionKey from the build kind and the settings.
  static void SetKeyInForce();

  static Engine::Callback<> OnSavesDeleted;

 private:
  static std::shared_ptr<GameSaverSettings> _settings;
};

}  // namespace Brivan::GameSaver
