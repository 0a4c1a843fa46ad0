#pragma once
// The save store: one save record and any number of named profile records per record type, kept
// in memory for the run and mirrored to JSON files in the saves folder (see JsonSaver.h and
// docs/save-format.md). The interface is class-level: a game binds the store to its record types
// by deriving from GameSaverGeneric<Save, Profile>. What the store holds (records, settings,
// events, the folder lock) lives in services of the current Engine::Runtime, so a new runtime
// starts with a store that has not been touched.
//
// Names of profiles and pictures become file names, so a name that could leave the saves folder
// (a separator, "..", an absolute path) is refused with an error and nothing is written.
//
// One copy of the game writes to a saves folder at a time: the first write (or read) takes a lock
// on the folder and clears temporary files an interrupted write left behind. A second copy finds
// the folder locked, says so once, and plays on without saving.

#include "engine/core/Callback.h"
#include "game/save/GameSaverSettings.h"

#include <memory>
#include <set>
#include <string>

namespace Engine {
class Texture;
}

namespace Brivan::GameSaver {

class ISaveLoadReciever {
 public:
  virtual ~ISaveLoadReciever() = default;
  virtual void OnBeforeSerialize() = 0;
  virtual void OnAfterDeserialize() = 0;
};

// The store's state shared by every record type, one per runtime (a runtime service).
class SaveStoreState {
 public:
  SaveStoreState() = default;
  ~SaveStoreState();
  SaveStoreState(const SaveStoreState&) = delete;
  SaveStoreState& operator=(const SaveStoreState&) = delete;

  std::shared_ptr<GameSaverSettings> Settings;
  std::shared_ptr<GameSaverSettings> Defaults;
  Engine::Callback<> OnSavesDeleted;
  // Record files (paths) that could not be read nor moved aside: nothing is written over them
  // until they can be kept as damaged copies.
  std::set<std::string> HeldBack;
  // Record files (paths) that exist but could not be read: left as they are, never written in
  // this run.
  std::set<std::string> Unreadable;

  enum class LockState { NotTried, Held, HeldElsewhere };
  LockState Lock = LockState::NotTried;
  std::string LockedFolder;
  int LockFd = -1;
};

class GameSaverBase {
 public:
  // The settings in use: the resource "GameSaverSettings", else the defaults; held once found.
  static GameSaverSettings& Settings();
  // Deletes every file directly in the saves folder, then raises OnSavesDeleted. A copy of the
  // game that does not hold the folder (see MayWrite) deletes nothing.
  static void DeleteAllSaves();
  // Deletes every file directly in the saves folder; raises nothing.
  static void DeleteSaves();

  // Writes the texture as PNG to the saves folder as <name>.png (never scrambled). False (logged)
  // for a refused name or a failed write.
  static bool SaveTexture(const Engine::Texture& texture, const std::string& name);
  // The picture <name>.png from the saves folder, or null when there is none (or it is no PNG).
  static std::shared_ptr<Engine::Texture> LoadTexture(const std::string& name);

  // Uses these settings instead of the resource lookup (tests).
  static void SetSettingsForTests(std::shared_ptr<GameSaverSettings> settings);

  // True when this copy of the game may write to the saves folder: it holds the folder's lock
  // (taken here on first call). False, said once in the log, when another copy holds it or the
  // folder cannot be created.
  static bool MayWrite();

 protected:
  static SaveStoreState& State();
  static std::string GetProfileFileName(const std::string& profileName);
  // A profile or picture name that stays a plain file name inside the saves folder.
  static bool IsValidName(const std::string& name, const char* what);
  // Sets JsonSaver::EncryptionKey from the build kind and the settings, and JsonSaver::ReadKey
  // from the settings.
  static void SetKeyInForce();
  // True when the record file `fileName` may be written now: this copy holds the folder, the file
  // was not found unreadable, and a damaged file held back at that place has been moved aside
  // (tried again at each call).
  static bool ReadyToWrite(const std::string& fileName);
  // Nothing is written over `fileName` until ReadyToWrite manages to keep the old file aside.
  static void HoldBack(const std::string& fileName);
  // `fileName` exists but cannot be read: it is left alone and not written for the rest of the run
  // (said once, here).
  static void LeaveUnreadable(const std::string& fileName);

  static Engine::Callback<>& OnSavesDeleted() { return State().OnSavesDeleted; }
};

}  // namespace Brivan::GameSaver
