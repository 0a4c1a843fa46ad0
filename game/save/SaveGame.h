#pragma once
// What the game keeps between runs: switches, balances, owned items and the level index. Every
// field is written under its own name, in declaration order. Fields missing from a stored file
// read as the values of a new record (the game only reads files it wrote, which hold them all).
// A value of the wrong kind, or an integer outside 32 bits, makes the file damaged.
//
// Entries of the lists never move once made (a deque grows without relocating): the lookups of
// GameSaver hand out references to them, and every holder sees the same entry.

#include "game/save/CurrencyType.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

class Settings {
 public:
  bool SoundsOn = true;
  bool HapticsOn = true;
  bool IsNewInput = true;  // kept in the record; nothing reads it
};

class CurrencyData {
 public:
  CurrencyData() = default;
  explicit CurrencyData(CurrencyType t) : Type(static_cast<int>(t)) {}
  int Type = 0;
  int Value = 0;
};

class GameSaver;

class SellableData {
 public:
  SellableData() = default;
  explicit SellableData(std::string id) : Id(std::move(id)) {}
  std::string Id;
  bool Has = false;
  // Marks the item owned and writes the save of `saves`, the store this entry belongs to. When the
  // save cannot be written the item is not owned after all (Has is as before) and false comes
  // back, so a caller that took coins for it can give them back: a purchase the file does not
  // hold is not made.
  bool Buy(GameSaver& saves);
};

class LevelProgress {
 public:
  // The largest index a record holds: its level number, LevelIndex + 1, still fits an int. A
  // larger stored index reads as this one, and completing it stays at it.
  static constexpr int MAX_LEVEL_INDEX = std::numeric_limits<int>::max() - 1;
  int LevelIndex = 0;  // zero-based level to play next; shown and reported as LevelIndex + 1
  // How many times the campaign has been started: 1 on the first way through the level list, one
  // more each time its last patient is treated. A save from before rounds reads as round 1, and
  // a stored round below 1 reads as 1.
  int Round = 1;
  // The best stars (1 to 3) each patient of the level list earned in any round, by the patient's
  // place in the list; 0 (or a missing entry) for a patient not treated yet.
  std::vector<int> Stars;
};

class SaveGame {
 public:
  ::Settings Settings;
  std::deque<CurrencyData> CurrencyDatas;
  std::deque<SellableData> SellableDatas;
  ::LevelProgress LevelProgress;
  // Names of the first-time tutorials the player has finished ("Loop", "TweezersOperation"); a
  // save written before tutorials existed has none, so every tutorial counts as not done.
  std::vector<std::string> TutorialsDone;
  // The cosmetic worn in each category: category name ("Gloves") -> item id. A save written
  // before the shop has none, so every category wears its standard item.
  std::map<std::string, std::string> Equipped;
};

// The profile type of the game's store: the game keeps no profiles.
class BaseProfile {};

void to_json(nlohmann::ordered_json& j, const Settings& v);
void from_json(const nlohmann::ordered_json& j, Settings& v);
void to_json(nlohmann::ordered_json& j, const CurrencyData& v);
void from_json(const nlohmann::ordered_json& j, CurrencyData& v);
void to_json(nlohmann::ordered_json& j, const SellableData& v);
void from_json(const nlohmann::ordered_json& j, SellableData& v);
void to_json(nlohmann::ordered_json& j, const LevelProgress& v);
void from_json(const nlohmann::ordered_json& j, LevelProgress& v);
void to_json(nlohmann::ordered_json& j, const SaveGame& v);
void from_json(const nlohmann::ordered_json& j, SaveGame& v);
void to_json(nlohmann::ordered_json& j, const BaseProfile& v);
void from_json(const nlohmann::ordered_json& j, BaseProfile& v);
