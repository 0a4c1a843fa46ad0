#include "game/save/GameSaverBase.h"

#include "engine/authoring/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "game/save/JsonSaver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Brivan::GameSaver {

namespace {

// A file an interrupted write left behind: "<file>.tmp" (older builds) or "<file>.tmp-XXXXXX".
bool IsLeftoverTemp(const std::string& name) {
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
  const std::size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || name.size() - at != 11) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at) + 5, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void RemoveLeftoverTemps(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const auto status = entry.symlink_status(ec);
    if (ec || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) continue;
    const std::string name = entry.path().filename().string();
    if (!IsLeftoverTemp(name)) continue;
    if (std::filesystem::remove(entry.path(), ec)) {
      Engine::Log::Info("Saves: removed '{}', left by an interrupted write", name);
    }
  }
}

}  // namespace

SaveStoreState::~SaveStoreState() {
  if (LockFd >= 0) ::close(LockFd);  // closing releases the lock
}

SaveStoreState& GameSaverBase::State() {
  return Engine::Runtime::Current().Service<SaveStoreState>();
}

GameSaverSettings& GameSaverBase::Settings() {
  SaveStoreState& state = State();
  if (!state.Settings) {
    // Without the asset the defaults apply; that is a normal set-up, not an error.
    auto& assets = Engine::Runtime::Current().Service<Engine::AssetCache>();
    const std::string path = Engine::Resources::PathOf("GameSaverSettings");
    if (Engine::Files::Exists(Engine::Files::Join(assets.Root(), path)))
      state.Settings = Engine::Resources::Load<GameSaverSettings>("GameSaverSettings");
    if (!state.Settings) {
      if (!state.Defaults) state.Defaults = GameSaverSettings::DefaultSettings();
      state.Settings = state.Defaults;
    }
    state.Settings->RefuseUnsafePaths();
  }
  return *state.Settings;
}

void GameSaverBase::SetSettingsForTests(std::shared_ptr<GameSaverSettings> settings) {
  if (settings) settings->RefuseUnsafePaths();
  State().Settings = std::move(settings);
}

bool GameSaverBase::MayWrite() {
  SaveStoreState& state = State();
  const std::string dir = Settings().SavesFullDirectory();
  if (state.Lock == SaveStoreState::LockState::Held && state.LockedFolder == dir) return true;
  if (state.Lock == SaveStoreState::LockState::HeldElsewhere && state.LockedFolder == dir) return false;
  if (state.LockFd >= 0) {  // the settings moved the folder: the old lock is of no use
    ::close(state.LockFd);
    state.LockFd = -1;
  }
  state.Lock = SaveStoreState::LockState::NotTried;
  if (!JsonSaver::CheckOrCreateDirectory(dir)) return false;  // tried again at the next write
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Engine::Log::Error("Saves: cannot open the folder '{}': {}", dir, std::strerror(errno));
    return false;
  }
  state.LockedFolder = dir;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      state.Lock = SaveStoreState::LockState::HeldElsewhere;
      Engine::Log::Error("Saves: another copy of the game is using '{}'; this copy plays on without saving", dir);
    } else {
      Engine::Log::Error("Saves: cannot lock the folder '{}': {}", dir, std::strerror(error));
    }
    return false;
  }
  state.LockFd = fd;
  state.Lock = SaveStoreState::LockState::Held;
  RemoveLeftoverTemps(dir);
  return true;
}

bool GameSaverBase::ReadyToWrite(const std::string& fileName) {
  if (!MayWrite()) return false;
  SaveStoreState& state = State();
  const std::string dir = Settings().SavesFullDirectory();
  const std::string path = JsonSaver::PathOf(dir, fileName);
  if (state.Unreadable.count(path) != 0) return false;  // said once when it was found
  if (state.HeldBack.count(path) == 0) return true;
  // The unreadable file is still where the new one would go: keep it aside first.
  if (!Engine::Files::Exists(path) || JsonSaver::KeepAside(dir, fileName)) {
    state.HeldBack.erase(path);
    return true;
  }
  Engine::Log::Error("Saves: '{}' is not written, so as not to lose the unreadable file there", path);
  return false;
}

void GameSaverBase::HoldBack(const std::string& fileName) {
  const std::string path = JsonSaver::PathOf(Settings().SavesFullDirectory(), fileName);
  Engine::Log::Error("Saves: '{}' stays where it is; the game plays on from memory and saves once it can be kept aside",
                     path);
  State().HeldBack.insert(path);
}

void GameSaverBase::LeaveUnreadable(const std::string& fileName) {
  const std::string path = JsonSaver::PathOf(Settings().SavesFullDirectory(), fileName);
  Engine::Log::Error("Saves: '{}' cannot be read; it is left as it is and this run plays on from memory without saving",
                     path);
  State().Unreadable.insert(path);
}

void GameSaverBase::DeleteSaves() {
  const std::string dir = Settings().SavesFullDirectory();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  if (!MayWrite()) return;  // another copy of the game owns these files
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && !std::filesystem::remove(entry.path(), ec))
      Engine::Log::Error("Saves: cannot delete '{}'", entry.path().string());
  }
}

void GameSaverBase::DeleteAllSaves() {
  DeleteSaves();
  State().HeldBack.clear();  // the files held back are gone with the rest
  State().Unreadable.clear();
  OnSavesDeleted().Raise();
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
  if (!MayWrite()) return false;
  const std::string dir = Settings().SavesFullDirectory();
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
  JsonSaver::ReadKey = s.EncryptionKey();
}

}  // namespace Brivan::GameSaver
