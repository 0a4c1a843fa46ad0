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
  // The current save record, loaded from the file or created (and written) on first use.
  static TSave& Save() {
    EnsureInitialised();
    if (!s_save) LoadSaveFromFile();
    return *s_save;
  }

  // Writes the whole in-memory record. OnSavedSave is raised only when the write succeeded.
  static bool SaveChanged() {
    EnsureInitialised();
    OnBeforeSavingSave.Raise();
    if (!SaveToDisc()) return false;
    OnSavedSave.Raise();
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
    EnsureInitialised();
    if (!IsValidName(name, "profile")) return false;
    OnBeforeSavingProfile.Raise(name);
    if (!SaveProfileToDisc(name)) return false;
    OnSavedProfile.Raise(name);
    return true;
  }

  // Back to a process that has not touched the store (tests).
  static void ResetForTests() {
    s_save.reset();
    s_profiles.clear();
    ResetSettingsForTests();
  }

 protected:
  static inline Engine::Callback<> OnBeforeSavingSave;
  static inline Engine::Callback<> OnSavedSave;
  static inline Engine::Callback<> OnBeforeLoadSave;
  static inline Engine::Callback<> OnLoadedSave;
  static inline Engine::Callback<const std::string&> OnBeforeLoadProfile;
  static inline Engine::Callback<const std::string&> OnLoadedProfile;
  static inline Engine::Callback<const std::string&> OnBeforeSavingProfile;
  static inline Engine::Callback<const std::string&> OnSavedProfile;

 private:
  static void EnsureInitialised() {
    if (s_initialised) return;
    s_initialised = true;
    OnSavesDeleted.Add([] { SavesDeleted(); });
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
    BeforeSerialize(s_save.get());
    SetKeyInForce();
    const GameSaverSettings& s = Settings();
    return JsonSaver::SaveToJson(s_save.get(), s.SavesFullDirectory(), s.SaveName());
  }

  static void LoadSaveFromDisc() {
    SetKeyInForce();
    const GameSaverSettings& s = Settings();
    s_save = JsonSaver::LoadJson<TSave>(s.SavesFullDirectory(), s.SaveName());
    AfterDeserialize(s_save.get());
  }

  static void LoadSaveFromFile() {
    OnBeforeLoadSave.Raise();
    LoadSaveFromDisc();
    if (!s_save) {
      s_save = std::make_unique<TSave>();
      SaveToDisc();  // a fresh record is written at once, without the saving events
    }
    OnLoadedSave.Raise();
  }

  static TProfile* LoadProfileFromFile(const std::string& name) {
    if (auto it = s_profiles.find(name); it != s_profiles.end()) return it->second.get();
    OnBeforeLoadProfile.Raise(name);
    SetKeyInForce();
    auto record = JsonSaver::LoadJson<TProfile>(Settings().SavesFullDirectory(), GetProfileFileName(name));
    AfterDeserialize(record.get());
    const bool fresh = record == nullptr;
    if (fresh) record = std::make_unique<TProfile>();
    TProfile* result = record.get();
    s_profiles[name] = std::move(record);
    if (fresh) SaveProfileToDisc(name);
    OnLoadedProfile.Raise(name);
    return result;
  }

  static bool SaveProfileToDisc(const std::string& name) {
    auto it = s_profiles.find(name);
    if (it == s_profiles.end()) {
      Engine::Log::Error("Saves: profile '{}' was never loaded; nothing to write", name);
      return false;
    }
    BeforeSerialize(it->second.get());
    SetKeyInForce();
    return JsonSaver::SaveToJson(it->second.get(), Settings().SavesFullDirectory(), GetProfileFileName(name));
  }

  static void SavesDeleted() {
    s_save.reset();
    std::vector<std::string> names;
    for (const auto& [name, record] : s_profiles) names.push_back(name);
    for (const auto& name : names) {
      s_profiles[name].reset();
      SaveProfile(name);
    }
    SaveChanged();
  }

  static inline std::unique_ptr<TSave> s_save;
  static inline std::map<std::string, std::unique_ptr<TProfile>> s_profiles;
  static inline bool s_initialised = false;
};

}  // namespace Brivan::GameSaver
