/*
 * Calls reach a Store held as a service of the current runtime, so the file is read when that
 * Store is built and later lookups use its map. Changes go to the map first, then the whole file
 * is rewritten from it.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>

#include <map>

namespace Engine::Preferences {

namespace {

// Per runtime, so every test run starts from its own data folder.
struct Store {
  explicit Store(Runtime& runtime) : Path(runtime.DataDir.empty() ? "" : Files::Join(runtime.DataDir, "prefs.json")) {
    if (Path.empty()) return;
    auto text = Files::ReadAll(Path);
    if (!text) return;
    // With exceptions turned off by the false argument, bad text comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      Log::Error("Preferences: '{}' is damaged; starting from defaults", Path);
      return;
    }
    // Entries that are not integers are skipped, so the next Save drops them from the file.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.value().is_number_integer()) Values[it.key()] = it.value().get<int>();
  }
  void Save() const {
    if (Path.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : Values) doc[k] = v;
    Files::WriteAtomic(Path, doc.dump(2) + "\n");
  }
  std::string Path;
  std::map<std::string, int> Values;
};

Store& S() {
  return Runtime::Current().Service<Store>();
}

}  // namespace

int GetInt(const std::string& key, int defaultValue) {
  auto& values = S().Values;
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void SetInt(const std::string& key, int value) {
  Store& s = S();
  auto it = s.Values.find(key);
  // An unchanged value costs no write, but an absent key is stored even when value is 0, so HasKey
  // becomes true.
  if (it != s.Values.end() && it->second == value) return;
  s.Values[key] = value;
  s.Save();
}

bool HasKey(const std::string& key) {
  return S().Values.count(key) != 0;
}

void DeleteKey(const std::string& key) {
  Store& s = S();
  if (s.Values.erase(key) != 0) s.Save();
}

void DeleteAll() {
  Store& s = S();
  s.Values.clear();
  s.Save();
}

}  // namespace Engine::Preferences
