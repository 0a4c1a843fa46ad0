/*
 * Replaces each save path setting that fails its check with the built-in default, changing the
 * object in place, and builds default settings on request.
 */
#include "game/save/GameSaverSettings.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Brivan::GameSaver {

namespace {

// Refusing '/' as well rules out nested names such as "a/b", so the file sits directly in the
// saves folder.
bool IsPlainFileName(const std::string& name) {
  return Engine::Files::IsSafeRelativePath(name) && name.find('/') == std::string::npos;
}

}  // namespace

bool GameSaverSettings::RefuseUnsafePaths() {
  const GameSaverSettings defaults;
  bool safe = true;
  const auto refuse = [&](const char* key, std::string& value, const std::string& fallback) {
    Engine::Log::Error("Saves: the setting {} '{}' leads outside the data folder; '{}' is used instead", key, value,
                       fallback);
    value = fallback;
    safe = false;
  };
  if (!Engine::Files::IsSafeRelativePath(_savesRelativeDirectory))
    refuse("_savesRelativeDirectory", _savesRelativeDirectory, defaults._savesRelativeDirectory);
  if (!IsPlainFileName(_saveName)) refuse("_saveName", _saveName, defaults._saveName);
  // An empty prefix is allowed, so it skips the check that would refuse it.
  if (!_profilePrefix.empty() && !IsPlainFileName(_profilePrefix))
    refuse("_profilePrefix", _profilePrefix, defaults._profilePrefix);
  return safe;
}

std::shared_ptr<GameSaverSettings> GameSaverSettings::DefaultSettings() {
  return std::make_shared<GameSaverSettings>();
}

}  // namespace Brivan::GameSaver
