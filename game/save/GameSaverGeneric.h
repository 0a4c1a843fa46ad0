#pragma once
// The in-memory save and profile cache of one pair of record types, with its events and files.
// See GameSaverBase.h. Both record types need a parameterless constructor and the JSON functions
// JsonSaver.h describes.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/save/GameSaverBase.h"
#include "game/save/JsonSaver.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Brivan::GameSaver {

// The records of one pair of record types, with their events: one per runtime (a service).
template <class TSave, class TProfile>
class RecordStoreState {
 public:
  std::unique_ptr<TSave> Save;
  std::map<std::string, std::unique_ptr<TProfile>> Profiles;
  // Records a wipe replaced, kept until the runtime ends: a reference to one (or to an entry in
  // it) that someone still holds stays valid, it just no longer reaches the files.
  std::vector<std::unique_ptr<TSave>> RetiredSaves;
  std::vector<std::unique_ptr<TProfile>> RetiredProfiles;
  bool Subscribed = false;

  Engine::Callback<> OnBeforeSavingSave;
  Engine::Callback<> OnSavedSave;
  Engine::Callback<> OnBeforeLoadSave;
  Engine::Callback<> OnLoadedSave;
  Engine::Callback<const std::string&> OnBeforeLoadProfile;
  Engine::Callback<const std::string&> OnLoadedProfile;
  Engine::Callback<const std::string&> OnBeforeSavingProfile;
  Engine::Callback<const std::string&> OnSavedProfile;
};

template <class TSave, class TProfile>
class GameSaverGeneric : public GameSaverBase {
 public:
  // The current save record, loaded from the file or created (and written) on first use.
  static TSave& Save() {
    Store& store = EnsureInitialised();
    if (!store.Save) LoadSaveFromFile();
    return *store.Save;
  }

  // Writes the whole in-memory record. OnSavedSave is raised only when the write succeeded.
  static bool SaveChanged() {
    Store& store = EnsureInitialised();
    store.OnBeforeSavingSave.Raise();
    if (!SaveToDisc()) return false;
    store.OnSavedSave.Raise();
    return true;
  }

  // The profile of that name, loaded or created on first use; null for a refused name, or for a
  // profile emptied by DeleteAllSaves (until the process restarts).
  static TProfile* GetProfile(const std::string& name) {
    EnsureInitialised();
    if (!IsValidName(name, "profile")) return nullptr;
    return LoadProfileFromFile(name);
  }

  static bool SaveProfile(const std::string& name) {
    Store& store = EnsureInitialised();
    if (!IsValidName(name, "profile")) return false;
    store.OnBeforeSavingProfile.Raise(name);
    if (!SaveProfileToDisc(name)) return false;
    store.OnSavedProfile.Raise(name);
    return true;
  }

 protected:
  using Store = RecordStoreState<TSave, TProfile>;

  static Engine::Callback<>& OnBeforeSavingSave() { return GetStore().OnBeforeSavingSave; }
  static Engine::Callback<>& OnSavedSave() { return GetStore().OnSavedSave; }
  static Engine::Callback<>& OnBeforeLoadSave() { return GetStore().OnBeforeLoadSave; }
  static Engine::Callback<>& OnLoadedSave() { return GetStore().OnLoadedSave; }
  static Engine::Callback<const std::string&>& OnBeforeLoadProfile() { return GetStore().OnBeforeLoadProfile; }
  static Engine::Callback<const std::string&>& OnLoadedProfile() { return GetStore().OnLoadedProfile; }
  static Engine::Callback<const std::string&>& OnBeforeSavingProfile() { return GetStore().OnBeforeSavingProfile; }
  static Engine::Callback<const std::string&>& OnSavedProfile() { return GetStore().OnSavedProfile; }

 private:
  static Store& GetStore() {
    // The base state first, so that it outlives this one (services end in reverse order).
    State();
    return Engine::Runtime::Current().Service<Store>();
  }

  static Store& EnsureInitialised() {
    Store& store = GetStore();
    if (!store.Subscribed) {
      store.Subscribed = true;
      OnSavesDeleted().Add([] { SavesDeleted(); });
    }
    return store;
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

  static bool SaveToDisc() {
    Store& store = GetStore();
    BeforeSerialize(store.Save.get());
    SetKeyInForce();
    const GameSaverSettings& s = Settings();
    if (!ReadyToWrite(s.SaveName())) return false;
    return JsonSaver::SaveToJson(store.Save.get(), s.SavesFullDirectory(), s.SaveName());
  }

  static LoadOutcome LoadSaveFromDisc() {
    Store& store = GetStore();
    SetKeyInForce();
    MayWrite();  // takes the folder (and clears what interrupted writes left) before reading it
    const GameSaverSettings& s = Settings();
    LoadOutcome outcome = LoadOutcome::Missing;
    store.Save = JsonSaver::LoadJson<TSave>(s.SavesFullDirectory(), s.SaveName(), &outcome);
    AfterDeserialize(store.Save.get());
    return outcome;
  }

  static void LoadSaveFromFile() {
    Store& store = GetStore();
    store.OnBeforeLoadSave.Raise();
    const LoadOutcome outcome = LoadSaveFromDisc();
    if (!store.Save) {
      store.Save = std::make_unique<TSave>();
      if (outcome == LoadOutcome::HeldInPlace) {
        HoldBack(Settings().SaveName());
      } else if (outcome == LoadOutcome::Unreadable) {
        LeaveUnreadable(Settings().SaveName());
      } else {
        SaveToDisc();  // a fresh record is written at once, without the saving events
      }
    }
    store.OnLoadedSave.Raise();
  }

  static TProfile* LoadProfileFromFile(const std::string& name) {
    Store& store = GetStore();
    if (auto it = store.Profiles.find(name); it != store.Profiles.end()) return it->second.get();
    store.OnBeforeLoadProfile.Raise(name);
    SetKeyInForce();
    MayWrite();
    LoadOutcome outcome = LoadOutcome::Missing;
    auto record = JsonSaver::LoadJson<TProfile>(Settings().SavesFullDirectory(), GetProfileFileName(name), &outcome);
    AfterDeserialize(record.get());
    const bool fresh = record == nullptr;
    if (fresh) record = std::make_unique<TProfile>();
    TProfile* result = record.get();
    store.Profiles[name] = std::move(record);
    if (outcome == LoadOutcome::HeldInPlace) {
      HoldBack(GetProfileFileName(name));
    } else if (outcome == LoadOutcome::Unreadable) {
      LeaveUnreadable(GetProfileFileName(name));
    } else if (fresh) {
      SaveProfileToDisc(name);
    }
    store.OnLoadedProfile.Raise(name);
    return result;
  }

  static bool SaveProfileToDisc(const std::string& name) {
    Store& store = GetStore();
    auto it = store.Profiles.find(name);
    if (it == store.Profiles.end()) {
      Engine::Log::Error("Saves: profile '{}' was never loaded; nothing to write", name);
      return false;
    }
    BeforeSerialize(it->second.get());
    SetKeyInForce();
    if (!ReadyToWrite(GetProfileFileName(name))) return false;
    return JsonSaver::SaveToJson(it->second.get(), Settings().SavesFullDirectory(), GetProfileFileName(name));
  }

  static void SavesDeleted() {
    Store& store = GetStore();
    if (store.Save) store.RetiredSaves.push_back(std::move(store.Save));
    std::vector<std::string> names;
    for (auto& [name, record] : store.Profiles) {
      names.push_back(name);
      if (record) store.RetiredProfiles.push_back(std::move(record));
    }
    for (const auto& name : names) SaveProfile(name);
    SaveChanged();
  }
};

}  // namespace Brivan::GameSaver
