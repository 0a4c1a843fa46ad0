/*
 * Turns the save records into JSON and back, and records a purchase. Writing builds an object with
 * fixed keys; reading first demands an object, then copies the keys that are present. A failed
 * check throws, and LoadJson then drops the half-filled record and treats the file as damaged.
 */
#include "game/save/SaveGame.h"

#include "game/save/GameSaver.h"

#include <cstdint>
#include <limits>

namespace {

// Reads `key` into `field` when present; a value of the wrong kind throws, which the store treats
// as a damaged file.
template <class T>
void ReadField(const nlohmann::ordered_json& j, const char* key, T& field) {
  // A missing key leaves the field's current value, so a file written before a field existed loads
  // with its default.
  auto it = j.find(key);
  if (it != j.end()) it->get_to(field);
}

// Integers must be written as integers that fit: true, 2.75, 1e99 or 4294967297 are no int.
int ReadInt(const nlohmann::ordered_json& value, const char* key) {
  if (!value.is_number_integer())
    throw nlohmann::ordered_json::type_error::create(302, std::string(key) + " must be an integer", &value);
  constexpr auto LOW = static_cast<std::int64_t>(std::numeric_limits<int>::min());
  constexpr auto HIGH = static_cast<std::int64_t>(std::numeric_limits<int>::max());
  // The parser stores non-negative integers as unsigned, and they must be compared as such:
  // 18446744073709551615 read as a signed 64-bit value would be -1 and seem to fit. Negative ones
  // take the signed branch.
  const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(HIGH)
                                               : value.get<std::int64_t>() >= LOW && value.get<std::int64_t>() <= HIGH;
  if (!fits) throw nlohmann::ordered_json::out_of_range::create(406, std::string(key) + " is outside 32 bits", &value);
  return static_cast<int>(value.get<std::int64_t>());
}

// Chosen over the template for int fields, whose get_to would quietly turn 2.75 into 2.
void ReadField(const nlohmann::ordered_json& j, const char* key, int& field) {
  auto it = j.find(key);
  if (it != j.end()) field = ReadInt(*it, key);
}

// A list of integers, each held to the rules of one.
void ReadField(const nlohmann::ordered_json& j, const char* key, std::vector<int>& field) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_array())
    throw nlohmann::ordered_json::type_error::create(302, std::string(key) + " must be a list", &*it);
  // Filled aside and moved at the end, so a bad element throws with the field unchanged.
  std::vector<int> values;
  values.reserve(it->size());
  for (const auto& value : *it) values.push_back(ReadInt(value, key));
  field = std::move(values);
}

// Without this check, find on an array or a number would give end() for each key, and such a file
// would load as a record of defaults.
void RequireObject(const nlohmann::ordered_json& j, const char* what) {
  if (!j.is_object())
    throw nlohmann::ordered_json::type_error::create(302, std::string(what) + " must be an object", &j);
}

}  // namespace

// Has is set before saving because SaveChanged writes the record from memory. A failed write
// restores the earlier value, so an item already owned stays owned.
bool SellableData::Buy(GameSaver& saves) {
  const bool had = Has;
  Has = true;
  if (saves.SaveChanged()) return true;
  Has = had;
  return false;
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
  j["Round"] = v.Round;
  j["Stars"] = v.Stars;
}
void from_json(const nlohmann::ordered_json& j, LevelProgress& v) {
  RequireObject(j, "LevelProgress");
  ReadField(j, "LevelIndex", v.LevelIndex);
  // Values past the limit are lowered rather than refused, so one large index does not cost the
  // whole save.
  if (v.LevelIndex > LevelProgress::MAX_LEVEL_INDEX) v.LevelIndex = LevelProgress::MAX_LEVEL_INDEX;
  ReadField(j, "Round", v.Round);
  if (v.Round < 1) v.Round = 1;
  ReadField(j, "Stars", v.Stars);
}

void to_json(nlohmann::ordered_json& j, const SaveGame& v) {
  j = nlohmann::ordered_json::object();
  j["Settings"] = v.Settings;
  j["CurrencyDatas"] = v.CurrencyDatas;
  j["SellableDatas"] = v.SellableDatas;
  j["LevelProgress"] = v.LevelProgress;
  j["TutorialsDone"] = v.TutorialsDone;
  j["Equipped"] = v.Equipped;
}
void from_json(const nlohmann::ordered_json& j, SaveGame& v) {
  RequireObject(j, "SaveGame");
  ReadField(j, "Settings", v.Settings);
  ReadField(j, "CurrencyDatas", v.CurrencyDatas);
  ReadField(j, "SellableDatas", v.SellableDatas);
  ReadField(j, "LevelProgress", v.LevelProgress);
  ReadField(j, "TutorialsDone", v.TutorialsDone);
  ReadField(j, "Equipped", v.Equipped);
}

void to_json(nlohmann::ordered_json& j, const BaseProfile&) {
  // An empty object is needed because an unset value would be written as "null", which from_json
  // below refuses.
  j = nlohmann::ordered_json::object();
}
void from_json(const nlohmann::ordered_json& j, BaseProfile&) {
  RequireObject(j, "BaseProfile");
}
