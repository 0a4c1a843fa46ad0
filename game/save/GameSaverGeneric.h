#pragma once
// The in-memory save and profile cache of one pair of record types, with its events and files.
// See GameSaverBase.h. Both record types need a parameterless constructor and the JSON functions
// JsonSaver.h describes.

#include "engine/core/Log.h"
#include "game/save/GameSaverBase.h"
#include "game/save/JsonSaver.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Brivan::GameSaver {

template <class TSave, class TProfile>
class GameSaverGeneric : public GameSaverBase {
 public:
  explicit GameSaverGeneric(Engine::Runtime& runtime) : GameSaverBase(runtime) {}

  // The save record,  loaded from the file or created (and written) on first use.
  TSave& Save() {
    EnsureInitialised();
    if (!_save) LoadSaveFromFile();
    return *_save;
  }

  // Writes the whole in-memory record. OnSavedSave is raised only when the write succeeded.
  bool SaveChanged() {
    EnsureInitialised();
    OnBeforeSavingSave.Raise();
    if (!SaveToDisc()) return false;
    OnSavedSave.Raise();
    return true;
  }

  // The profile of that name, loaded or created on first use; null for a refused name, or for a
  // profile emptied by DeleteAllSaves (until the process restarts).
  TProfile* GetProfile(const std::string& name) {
    EnsureInitialised();
    if (!IsValidName(name, "profile")) return nullptr;
    return LoadProfileFromFile(name);
  }

  bool SaveProfile(const std::string& name) {
    EnsureInitialised();
    if (!IsValidName(name, "profile")) return false;
    OnBeforeSavingProfile.Raise(name);
    if (!SaveProfileToDisc(name)) return false;
    OnSavedProfile.Raise(name);
    return true;
  }

  // The store's events, raised around each load and write of a record (the profile events with
  // the profile's name).
  Engine::Callback<> OnBeforeSavingSave;
  Engine::Callback<> OnSavedSave;  // raised only when the write succeeded
  Engine::Callback<> OnBeforeLoadSave;
  Engine::Callback<> OnLoadedSave;
  Engine::Callback<const std::string&> OnBeforeLoadProfile;
  Engine::Callback<const std::string&> OnLoadedProfile;
  Engine::Callback<const std::string&> OnBeforeSavingProfile;
  Engine::Callback<const std::string&> OnSavedProfile;

 private:
  void EnsureInitialised() {
    if (_subscribed) return;
    _subscribed = true;
    OnSavesDeleted.Add([this] { SavesDeleted(); });
  }

  template <class T>
  static void BeforeSerialize(T* record) {
    if constexpr (std::is_base_of_v<ISaveLoadReciever, T>) {
      if (record) record->OnBeforeSerialize();
    }
  }
  template <class T>
  static void AfterDeserialize(T* record) {
    if constexpr (std::is_base_of_v<ISaveLoadReciever, T>) {
      if (record) record->OnAfterDeserialize();
    }
  }

  bool SaveToDisc() {
    BeforeSerialize(_save.get());
    SetKeyInForce();
    const GameSaverSettings& s = Settings();
    if (!ReadyToWrite(s.SaveName())) return false;
    return JsonSaver::SaveToJson(_save.get(), SavesFullDirectory(), s.SaveName());
  }

  LoadOutcome LoadSaveFromDisc() {
    SetKeyInForce();
    MayWrite();  // takes the folder (and clears what interrupted writes left) before reading it
    const GameSaverSettings& s = Settings();
    LoadOutcome outcome = LoadOutcome::Missing;
    _save = JsonSaver::LoadJson<TSave>(SavesFullDirectory(), s.SaveName(), &outcome, SimulatedReadError());
    AfterDeserialize(_save.get());
    return outcome;
  }

  void LoadSaveFromFile() {
    OnBeforeLoadSave.Raise();
    const LoadOutcome outcome = LoadSaveFromDisc();
    if (!_save) {
      _save = std::make_unique<TSave>();
      if (outcome == LoadOutcome::HeldInPlace) {
        HoldBack(Settings().SaveName());
      } else if (outcome == LoadOutcome::Unreadable) {
        LeaveUnreadable(Settings().SaveName());
      } else {
        SaveToDisc();  // a fresh record is written at once, without the saving events
      }
    }
    OnLoadedSave.Raise();
  }

  TProfile* LoadProfileFromFile(const std::string& name) {
    if (auto it = _profiles.find(name); it != _profiles.end()) return it->second.get();
    OnBeforeLoadProfile.Raise(name);
    SetKeyInForce();
    MayWrite();
    LoadOutcome outcome = LoadOutcome::Missing;
    auto record =
        JsonSaver::LoadJson<TProfile>(SavesFullDirectory(), GetProfileFileName(name), &outcome, SimulatedReadError());
    AfterDeserialize(record.get());
    const bool fresh = record == nullptr;
    if (fresh) record = std::make_unique<TProfile>();
    TProfile* result = record.get();
    _profiles[name] = std::move(record);
    if (outcome == LoadOutcome::HeldInPlace) {
      HoldBack(GetProfileFileName(name));
    } else if (outcome == LoadOutcome::Unreadable) {
      LeaveUnreadable(GetProfileFileName(name));
    } else if (fresh) {
      SaveProfileToDisc(name);
    }
    OnLoadedProfile.Raise(name);
    return result;
  }

  bool SaveProfileToDisc(const std::string& name) {
    auto it = _profiles.find(name);
    if (it == _profiles.end()) {
      Engine::Log::Error("Saves: profile '{}' was never loaded; nothing to write", name);
      return false;
    }
    BeforeSerialize(it->second.get());
    SetKeyInForce();
    if (!ReadyToWrite(GetProfileFileName(name))) return false;
    return JsonSaver::SaveToJson(it->second.get(), SavesFullDirectory(), GetProfileFileName(name));
  }

  void SavesDeleted() {
    if (_save) _retiredSaves.push_back(std::move(_save));
    std::vector<std::string> names;
    for (auto& [name, record] : _profiles) {
      names.push_back(name);
      if (record) _retiredProfiles.push_back(std::move(record));
    }
    for (const auto& name : names) SaveProfile(name);
    SaveChanged();
  }

  std::unique_ptr<TSave> _save;
  std::map<std::string, std::unique_ptr<TProfile>> _profiles;
  // Records a wipe replaced, kept until the runtime ends: a reference to one (or to an entry in
  // it) that someone still holds stays valid, it just no longer reaches the files.
  std::vector<std::unique_ptr<TSave>> _retiredSaves;
  std::vector<std::unique_ptr<TProfile>> _retiredProfiles;
  bool _subscribed = false;
};

}  // namespace Brivan::GameSaver
