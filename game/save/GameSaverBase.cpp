/*
 * Guards the saves folder: finds it through the settings, locks it for one writer and decides for
 * each record file whether it may be written. MayWrite is the gate for pictures and deletion, and
 * ReadyToWrite adds the checks for a single record file. HoldBack and LeaveUnreadable feed those
 * checks by noting paths, the first until the old file is out of the way, the second until
 * DeleteAllSaves clears the notes. Everything that builds a path goes through Settings, which
 * loads on first use.
 */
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
  // The length test leaves out a file named just ".tmp".
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
  const std::size_t at = name.rfind(".tmp-");
  // 11 is the five characters of ".tmp-" plus six more, as in "save.tmp-a1B2c3".
  if (at == std::string::npos || name.size() - at != 11) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at) + 5, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void RemoveLeftoverTemps(const std::string& dir) {
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    // Looks at a link itself and not at its target, so a leftover link is removed even when it
    // points nowhere.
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

GameSaverBase::~GameSaverBase() {
  if (_lockFd >= 0) ::close(_lockFd);  // closing releases the lock
}

GameSaverSettings& GameSaverBase::Settings() {
  if (!_settings) {
    // Without the asset the defaults apply; that is a normal set-up, not an error.
    auto& assets = _runtime.Service<Engine::AssetCache>();
    const std::string path = Engine::Resources::PathOf("GameSaverSettings");
    if (!path.empty() && Engine::Files::Exists(Engine::Files::Join(assets.Root(), path)))
      _settings = assets.Load<GameSaverSettings>(path);
    // Also reached when the asset exists but does not load. _defaults is kept apart so that a
    // later lookup hands out the same object again.
    if (!_settings) {
      if (!_defaults) _defaults = GameSaverSettings::DefaultSettings();
      _settings = _defaults;
    }
    // Done once for each settings object found, before a path is built from it.
    _settings->RefuseUnsafePaths();
  }
  return *_settings;
}

std::string GameSaverBase::SavesFullDirectory() {
  return Engine::Files::Join(_runtime.DataDir, Settings().SavesRelativeDirectory());
}

void GameSaverBase::SetSettingsForTests(std::shared_ptr<GameSaverSettings> settings) {
  if (settings) settings->RefuseUnsafePaths();
  // A null pointer empties _settings, so the next Settings call looks the resource up again.
  _settings = std::move(settings);
}

bool GameSaverBase::MayWrite() {
  const std::string dir = SavesFullDirectory();
  // The answer is remembered for one folder only; when the settings name another, both tests fail
  // and the lock is tried afresh.
  if (_lock == LockState::Held && _lockedFolder == dir) return true;
  if (_lock == LockState::HeldElsewhere && _lockedFolder == dir) return false;
  if (_lockFd >= 0) {  // the settings moved the folder: the old lock is of no use
    ::close(_lockFd);
    _lockFd = -1;
  }
  // Stays so on every failure below except a lock held elsewhere, which makes the next call try
  // again.
  _lock = LockState::NotTried;
  if (!JsonSaver::CheckOrCreateDirectory(dir)) return false;  // tried again at the next write
  // The lock is taken on the folder itself, so no lock file lies among the saves. O_CLOEXEC keeps
  // a program started by the game from inheriting the descriptor and holding the lock after the
  // game has closed it.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Engine::Log::Error("Saves: cannot open the folder '{}': {}", dir, std::strerror(errno));
    return false;
  }
  _lockedFolder = dir;
  // LOCK_NB makes the call return at once instead of waiting for the other copy to quit.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      // Remembered, so later calls for this folder return early and the message is logged once. It
      // also means this copy does not take over when the other one quits.
      _lock = LockState::HeldElsewhere;
      Engine::Log::Error("Saves: another copy of the game is using '{}'; this copy plays on without saving", dir);
    } else {
      Engine::Log::Error("Saves: cannot lock the folder '{}': {}", dir, std::strerror(error));
    }
    return false;
  }
  // The descriptor must stay open for as long as the folder is in use, since closing it gives up
  // the lock.
  _lockFd = fd;
  _lock = LockState::Held;
  // Only after the lock is held: before that, a temporary file could belong to a write another
  // copy has under way.
  RemoveLeftoverTemps(dir);
  return true;
}

bool GameSaverBase::ReadyToWrite(const std::string& fileName) {
  if (!MayWrite()) return false;
  const std::string dir = SavesFullDirectory();
  const std::string path = JsonSaver::PathOf(dir, fileName);
  if (_unreadable.count(path) != 0) return false;  // said once when it was found
  if (_heldBack.count(path) == 0) return true;
  // The unreadable file is still where the new one would go: keep it aside first.
  if (!Engine::Files::Exists(path) || JsonSaver::KeepAside(dir, fileName)) {
    _heldBack.erase(path);
    return true;
  }
  Engine::Log::Error("Saves: '{}' is not written, so as not to lose the unreadable file there", path);
  return false;
}

void GameSaverBase::HoldBack(const std::string& fileName) {
  const std::string path = JsonSaver::PathOf(SavesFullDirectory(), fileName);
  Engine::Log::Error("Saves: '{}' stays where it is; the game plays on from memory and saves once it can be kept aside",
                     path);
  // Marks are full paths, so a file of the same name in another saves folder is not held back.
  _heldBack.insert(path);
}

void GameSaverBase::LeaveUnreadable(const std::string& fileName) {
  const std::string path = JsonSaver::PathOf(SavesFullDirectory(), fileName);
  Engine::Log::Error("Saves: '{}' cannot be read; it is left as it is and this run plays on from memory without saving",
                     path);
  _unreadable.insert(path);
}

void GameSaverBase::DeleteSaves() {
  const std::string dir = SavesFullDirectory();
  std::error_code ec;
  // Asked before MayWrite, which would create a missing folder only for it to be emptied.
  if (!std::filesystem::is_directory(dir, ec)) return;
  if (!MayWrite()) return;  // another copy of the game owns these files
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    // Subfolders and what they contain are left alone. A file that cannot be deleted is logged and
    // the loop goes on.
    if (entry.is_regular_file(ec) && !std::filesystem::remove(entry.path(), ec))
      Engine::Log::Error("Saves: cannot delete '{}'", entry.path().string());
  }
}

void GameSaverBase::DeleteAllSaves() {
  DeleteSaves();
  _heldBack.clear();  // the files held back are gone with the rest
  _unreadable.clear();
  // Raised last, so a subscriber that saves at once is not refused because of an old mark.
  OnSavesDeleted.Raise();
}

std::string GameSaverBase::GetProfileFileName(const std::string& profileName) {
  return Settings().ProfilePrefix() + profileName;
}

bool GameSaverBase::IsValidName(const std::string& name, const char* what) {
  // The second test is stricter than staying inside the folder: "a/b" is refused as well, because
  // the name must stand for one file directly in it.
  if (Engine::Files::IsSafeRelativePath(name) && name.find('/') == std::string::npos) return true;
  Engine::Log::Error("Saves: the {} name '{}' is not a plain file name; nothing is written", what, name);
  return false;
}

bool GameSaverBase::SaveTexture(const Engine::Texture& texture, const std::string& name) {
  if (!IsValidName(name, "picture")) return false;
  if (!MayWrite()) return false;
  const std::string dir = SavesFullDirectory();
  std::vector<std::uint8_t> png;
  // Encoded in full before the file is touched, so a failure here leaves an earlier picture as it
  // was.
  if (!texture.EncodePng(png)) return false;
  // The view only borrows the bytes of png, which lives until the write has returned.
  return Engine::Files::WriteAtomic(Engine::Files::Join(dir, name) + ".png",
                                    std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// Asks for no lock, so a copy that may not write can still load pictures.
std::shared_ptr<Engine::Texture> GameSaverBase::LoadTexture(const std::string& name) {
  if (!IsValidName(name, "picture")) return nullptr;
  auto bytes = Engine::Files::ReadAll(Engine::Files::Join(SavesFullDirectory(), name) + ".png");
  if (!bytes) return nullptr;
  auto texture = std::make_shared<Engine::Texture>(2, 2);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (!texture->DecodePng(std::span<const std::uint8_t>(data, bytes->size()))) return nullptr;
  return texture;
}

// Both keys belong to JsonSaver and not to this store, so a call from another store replaces them.
// The read key ignores the build kind: where the switch for this build is off, EncryptionKey
// becomes 0 while ReadKey still takes the key from the settings.
void GameSaverBase::SetKeyInForce() {
  const GameSaverSettings& s = Settings();
  const bool on = Engine::Application::IsDevelopmentBuild() ? s.EncryptInDevBuilds() : s.EncryptInRelease();
  JsonSaver::EncryptionKey = on ? s.EncryptionKey() : 0;
  JsonSaver::ReadKey = s.EncryptionKey();
}

}  // namespace Brivan::GameSaver
