#pragma once
// Stored integer preferences (settings such as "sound on"), kept in `prefs.json` in the current
// runtime's data folder. Each Set writes the file (atomically); a missing or damaged file reads as
// empty, with the damage logged once. Without a data folder the values live in memory only.

#include <string>

namespace Engine::Preferences {

[[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
[[nodiscard]] bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

}  // namespace Engine::Preferences
