/*
 * Turns the configured folder and save name into file paths, worked out afresh on each call, so a
 * changed setting takes effect at the next one.
 */
#include "game/save/GameSaverSettings.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"

namespace Brivan::GameSaver {

std::string GameSaverSettings::SavesFullDirectory() const {
  // The empty test must come first, since front() on an empty string is undefined.
  if (!_savesRelativeDirectory.empty() && _savesRelativeDirectory.front() == '/') return _savesRelativeDirectory;
  return Engine::Files::Join(Engine::Runtime::Current().DataDir, _savesRelativeDirectory);
}

std::string GameSaverSettings::SavePath() const {
  return Engine::Files::Join(SavesFullDirectory(), _saveName) + ".json";
}

std::shared_ptr<GameSaverSettings> GameSaverSettings::DefaultSettings() {
  return std::make_shared<GameSaverSettings>();
}

}  // namespace Brivan::GameSaver
