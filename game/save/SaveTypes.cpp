// Authored types of the save store: its settings asset.
#include "engine/authoring/TypeRegistry.h"
#include "game/save/GameSaverSettings.h"

namespace Brivan::GameSaver {

// Ties each data name to its member. Profile is held by the base type; TryGetProfileOverride finds
// the real record type with a cast.
void GameSaverSettings::ProfileOverride::Describe(Engine::TypeBuilder<ProfileOverride>& t) {
  t.Field("Name", &ProfileOverride::Name).Field("Profile", &ProfileOverride::Profile);
}

// Being a member, this can name the private fields directly. The strings carry the leading
// underscore and are separate from the C++ names, so renaming a member does not change its string.
void GameSaverSettings::Describe(Engine::TypeBuilder<GameSaverSettings>& t) {
  t.Field("_saveName", &GameSaverSettings::_saveName)
      .Field("_profilePrefix", &GameSaverSettings::_profilePrefix)
      .Field("_defaultProfileName", &GameSaverSettings::_defaultProfileName)
      .Field("_savesRelativeDirectory", &GameSaverSettings::_savesRelativeDirectory)
      .Field("_saveOverride", &GameSaverSettings::_saveOverride)
      .Field("_profileOverrides", &GameSaverSettings::_profileOverrides)
      .Field("_encryptInDevBuilds", &GameSaverSettings::_encryptInDevBuilds)
      .Field("_encryptInRelease", &GameSaverSettings::_encryptInRelease)
      .Field("_encryptionKey", &GameSaverSettings::_encryptionKey);
}

}  // namespace Brivan::GameSaver

void RegisterSaveTypes(Engine::TypeRegistry& registry) {
  using namespace Brivan::GameSaver;
  // Types go in before those whose fields refer to them: the holder, the override that points to
  // it, then the settings that use both.
  registry.Register<ScriptableSaveDataBase>("ScriptableSaveDataBase");
  registry.Register<GameSaverSettings::ProfileOverride>("GameSaverSettings.ProfileOverride");
  registry.Register<GameSaverSettings>("GameSaverSettings");
}
