#include "game/save/GameSaverBase.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "game/save/JsonSaver.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>
#include <system_error>

namespace Brivan::GameSaver {

Engine::Callback<> GameSaverBase::OnSavesDeleted;
std::shared_ptr<GameSaverSettings> GameSaverBase::_settings;

GameSaverSettings& GameSaverBase::Settings() {
  if (!_settings) {
    _settings = Engine::Resources::Load<GameSaverSettings>("GameSaverSettings");
    if (!_settings) _settings = GameSaverSettings::DefaultSettings();
  }
  return *_settings;
}

void GameSaverBase::ResetSettingsForTests() { _settings.reset(); }
void GameSaverBase::SetSettingsForTests(std::shared_ptr<GameSaverSettings> settings) { _settings = std::move(settings); }

void GameSaverBase::DeleteSaves() {
  const std::string dir = Settings().SavesFullDirectory();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && !std::filesystem::remove(entry.path(), ec))
      Engine::Log::Error("Saves: cannot delete '{}'", entry.path().string());
  }
}

void GameSaverBase::DeleteAllSaves() {
  DeleteSaves();
  OnSavesDeleted.Raise();
}

std::string GameSaverBase::GetProfileFileName(const std::string& profileName) {
  return Settings().ProfilePrefix() + profileName;
}

bool GameSaverBase::IsValidName(const std::string& name, const char* what) {
  if (Engine::Files::IsSafeRelativePath(name) && name.find('/') == std::string::npos) return true;
  Engine::Log::Error("Saves: the {} name '{}' is not a plain file name; nothing is written", what, name);
  return false;
}

bool GameSaverBase::SaveTexture(const Engine::Texture& texture, const std::string& name) {
  if (!IsValidName(name, "picture")) return false;
  const std::string dir = Settings().SavesFullDirectory();
  if (!JsonSaver::CheckOrCreateDirectory(dir)) return false;
  std::vector<std::uint8_t> png;
  if (!texture.EncodePng(png)) return false;
  return Engine::Files::WriteAtomic(Engine::Files::Join(dir, name) + ".png",
                                    std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

std::shared_ptr<Engine::Texture> GameSaverBase::LoadTexture(const std::string& name) {
  if (!IsValidName(name, "picture")) return nullptr;
  auto bytes = Engine::Files::ReadAll(Engine::Files::Join(Settings().SavesFullDirectory(), name) + ".png");
  if (!bytes) return nullptr;
  auto texture = std::make_shared<Engine::Texture>(2, 2);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (!texture->DecodePng(std::span<const std::uint8_t>(data, bytes->size()))) return nullptr;
  return texture;
}

void GameSaverBase::SetKeyInForce() {
  const GameSaverSettings& s = Settings();
  const bool on = Engine::Application::IsDevelopmentBuild() ? s.EncryptInDevBuilds() : s.EncryptInRelease();
  JsonSaver::EncryptionKey = on ? s.EncryptionKey() : 0;
}

}  // namespace Brivan::GameSaver
