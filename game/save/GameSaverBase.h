#pragma once
// The save store: one save record and any number of named profile records per record type, kept
// in memory for the run and mirrored to JSON files in the saves folder (see JsonSaver.h and
// docs/save-format.md). A game binds the store to its record types by deriving from
// GameSaverGeneric<Save, Profile>. The store is a service of one Engine::Runtime (made by
// runtime.Service<Store>(), which hands it that runtime): its records, settings, events and folder
// lock belong to that run, it saves under that runtime's data folder and reads its settings from
// that runtime's assets, so a new runtime starts with a store that has not been touched.
// Components reach it through their own runtime (GetRuntime()) or take it from the container.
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
#include <optional>
#include <set>
#include <string>

namespace Engine {
class Runtime;
class Texture;
}  // namespace Engine

namespace Brivan::GameSaver {

class ISaveLoadReciever {
 public:
  virtual ~ISaveLoadReciever() = default;
  virtual void OnBeforeSerialize() = 0;
  virtual void OnAfterDeserialize() = 0;
};

// The part of the store shared by every record type: settings, the folder lock, the files it must
// not write, and the wipe event.
class GameSaverBase {
 public:
  explicit GameSaverBase(Engine::Runtime& runtime) : _runtime(runtime) {}
  ~GameSaverBase();
  GameSaverBase(const GameSaverBase&) = delete;
  GameSaverBase& operator=(const GameSaverBase&) = delete;

  // The settings in use: the resource "GameSaverSettings", else the defaults; held once found.
  GameSaverSettings& Settings();
  // The runtime's data folder joined with the settings' saves folder.
  [[nodiscard]] std::string SavesFullDirectory();
  // Deletes every file directly in the saves folder, then raises OnSavesDeleted. A copy of the
  // game that does not hold the folder (see MayWrite) deletes nothing.
  void DeleteAllSaves();
  // Deletes every file directly in the saves folder; raises nothing.
  void DeleteSaves();

  // Writes the texture as PNG to the saves folder as <name>.png (never scrambled). False (logged)
  // for a refused name or a failed write.
  bool SaveTexture(const Engine::Texture& texture, const std::string& name);
  // The picture <name>.png from the saves folder, or null when there is none (or it is no PNG).
  std::shared_ptr<Engine::Texture> LoadTexture(const std::string& name);

  // Uses these settings instead of the resource lookup (tests).
  void SetSettingsForTests(std::shared_ptr<GameSaverSettings> settings);
  // Makes every record read of this store fail with this errno after opening the file, as a
  // failing disk would (tests). nullopt turns it off.
  void SimulateReadFailure(std::optional<int> error) { _simulatedReadError = error; }

  // True when this copy of the game may write to the saves folder: it holds the folder's lock
  // (taken here on first call). False, said once in the log, when another copy holds it or the
  // folder cannot be created.
  bool MayWrite();

  // Raised by DeleteAllSaves, after the files are gone.
  Engine::Callback<> OnSavesDeleted;

 protected:
  [[nodiscard]] std::string GetProfileFileName(const std::string& profileName);
  // A profile or picture name that stays a plain file name inside the saves folder.
  static bool IsValidName(const std::string& name, const char* what);
  // Sets JsonSaver::EncryptionKey from the build kind and the settings, and JsonSaver::ReadKey
  // from the settings.
  void SetKeyInForce();
  // True when the record file `fileName` may be written now: this copy holds the folder, the file
  // was not found unreadable, and a damaged file held back at that place has been moved aside
  // (tried again at each call).
  bool ReadyToWrite(const std::string& fileName);
  // Nothing is written over `fileName` until ReadyToWrite manages to keep the old file aside.
  void HoldBack(const std::string& fileName);
  // `fileName` exists but cannot be read: it is left alone and not written for the rest of the run
  // (said once, here).
  void LeaveUnreadable(const std::string& fileName);
  [[nodiscard]] std::optional<int> SimulatedReadError() const { return _simulatedReadError; }

 private:
  enum class LockState { NotTried, Held, HeldElsewhere };

  Engine::Runtime& _runtime;
  std::shared_ptr<GameSaverSettings> _settings;
  std::shared_ptr<GameSaverSettings> _defaults;
  // Record files (paths) that could not be read nor moved aside: nothing is written over them
  // until they can be kept as damaged copies.
  std::set<std::string> _heldBack;
  // Record files (paths) that exist but could not be read: left as they are, never written in
  // this run.
  std::set<std::string> _unreadable;
  LockState _lock = LockState::NotTried;
  std::string _lockedFolder;
  int _lockFd = -1;
  std::optional<int> _simulatedReadError;
};

}  // namespace Brivan::GameSaver
