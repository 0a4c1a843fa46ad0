#include "game/save/SaveGame.h"

#include "game/save/GameSaver.h"

namespace {

// Reads `key` into `field` when present; a value of the wrong kind throws, which the store treats
// as a damaged file.
template <class T>
void ReadField(const nlohmann::ordered_json& j, const char* key, T& field) {
  auto it = j.find(key);
  if (it != j.end()) it->get_to(field);
}

void RequireObject(const nlohmann::ordered_json& j, const char* what) {
  if (!j.is_object())
    throw nlohmann::ordered_json::type_error::create(302, std::string(what) + " must be an object", &j);
}

}  // namespace

void SellableData::Buy() {
  Has = true;
  GameSaver::SaveChanged();
}

void to_json(nlohmann::ordered_json& j, const Settings& v) {
  j = nlohmann::ordered_json::object();
  j["SoundsOn"] = v.SoundsOn;
  j["HapticsOn"] = v.HapticsOn;
  j["IsNewInput"] = v.IsNewInput;
}
void from_json(const nlohmann::ordered_json& j, Settings& v) {
  RequireObject(j, "Settings");
  ReadField(j, "SoundsOn", v.SoundsOn);
  ReadField(j, "HapticsOn", v.HapticsOn);
  ReadField(j, "IsNewInput", v.IsNewInput);
}

void to_json(nlohmann::ordered_json& j, const CurrencyData& v) {
  j = nlohmann::ordered_json::object();
  j["Type"] = v.Type;
  j["Value"] = v.Value;
}
void from_json(const nlohmann::ordered_json& j, CurrencyData& v) {
  RequireObject(j, "CurrencyData");
  ReadField(j, "Type", v.Type);
  ReadField(j, "Value", v.Value);
}

void to_json(nlohmann::ordered_json& j, const SellableData& v) {
  j = nlohmann::ordered_json::object();
  j["Id"] = v.Id;
  j["Has"] = v.Has;
}
void from_json(const nlohmann::ordered_json& j, SellableData& v) {
  RequireObject(j, "SellableData");
  ReadField(j, "Id", v.Id);
  ReadField(j, "Has", v.Has);
}

void to_json(nlohmann::ordered_json& j, const LevelProgress& v) {
  j = nlohmann::ordered_json::object();
  j["LevelIndex"] = v.LevelIndex;
}
void from_json(const nlohmann::ordered_json& j, LevelProgress& v) {
  RequireObject(j, "LevelProgress");
  ReadField(j, "LevelIndex", v.LevelIndex);
}

void to_json(nlohmann::ordered_json& j, const SaveGame& v) {
  j = nlohmann::ordered_json::object();
  j["Settings"] = v.Settings;
  j["CurrencyDatas"] = v.CurrencyDatas;
  j["SellableDatas"] = v.SellableDatas;
  j["LevelProgress"] = v.LevelProgress;
}
void from_json(const nlohmann::ordered_json& j, SaveGame& v) {
  RequireObject(j, "SaveGame");
  ReadField(j, "Settings", v.Settings);
  ReadField(j, "CurrencyDatas", v.CurrencyDatas);
  ReadField(j, "SellableDatas", v.SellableDatas);
  ReadField(j, "LevelProgress", v.LevelProgress);
}

void to_json(nlohmann::ordered_json& j, const BaseProfile&) { j = nlohmann::ordered_json::object(); }
void from_json(const nlohmann::ordered_json& j, BaseProfile&) { RequireObject(j, "BaseProfile"); }
