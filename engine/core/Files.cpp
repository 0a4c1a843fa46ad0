/*
 * Reads whole files and replaces files through a flushed temporary, on POSIX calls where the exact
 * error or the flushing matters and on the standard library elsewhere. A write goes to a new file
 * beside the target, is flushed and closed, and only then renamed over it, so each early failure
 * leaves the target as it was. The current runtime's FileLayerState ties the parts together: it
 * holds the byte limit that simulates a failed write and the event raised once the new file is in
 * place. Failures come back as return values, and the failures of a write are also logged.
 */
#include "engine/core/Files.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Files {

namespace {
// The current runtime's file layer state if it has one yet (writes outside a runtime have none).
FileLayerState* CurrentState() {
  return Runtime::HasCurrent() ? Runtime::Current().FindService<FileLayerState>() : nullptr;
}
}  // namespace

void SimulateWriteFailureAfter(std::optional<std::size_t> bytes) {
  Runtime::Current().Service<FileLayerState>().FailWritesAfter = bytes;
}

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is passed over like an unset one. With HOME=/home/u the result is
  // /home/u/.local/share/scrubin; with neither variable usable it is a folder relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return Join(xdg, "scrubin");
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return Join(Join(home, ".local/share"), "scrubin");
  return "scrubin-data";
}

std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  // An empty file gives an empty string, not nullopt: inserting no characters sets the fail bit on
  // ss, while the check above looks at the input stream.
  return ss.str();
}

LimitedRead ReadLimited(const std::string& path, std::size_t maxBytes) {
  LimitedRead result;
  // Text is set only after the last check, so a result returned through here never carries partial
  // text.
  const auto fail = [&result](ReadProblem problem, std::string error) {
    result.Problem = problem;
    result.Error = std::move(error);
    return result;
  };
  // Opened without blocking, so a FIFO with no writer does not hang the open; checked on the
  // open file, so what is read is what was checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // ENOTDIR arises when a parent in the path is itself a file, as in "a.txt/b", so nothing can
    // exist there either.
    if (error == ENOENT || error == ENOTDIR) return fail(ReadProblem::Missing, "not found");
    return fail(ReadProblem::Unreadable, std::string("cannot be read: ") + std::strerror(error));
  }
  // Closes the descriptor on every return below. It is declared after the check on fd, so it never
  // holds a negative one.
  struct Closer {
    int Fd;
    ~Closer() { ::close(Fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return fail(ReadProblem::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return fail(ReadProblem::NotRegular, "not a regular file");
  // The limit is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is
  // refused.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return fail(ReadProblem::TooLarge, fmt::format("{} bytes, more than the {} bytes allowed",
                                                   static_cast<std::uintmax_t>(info.st_size), maxBytes));
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadProblem::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    }
    text.append(buffer, static_cast<std::size_t>(n));
    // A file that grew while it was read is held to the same limit.
    if (text.size() > maxBytes)
      return fail(ReadProblem::TooLarge, fmt::format("more than the {} bytes allowed", maxBytes));
  }
  result.Text = std::move(text);
  return result;
}

namespace {

// Flushes the folder entry of a rename, so the new name survives a power cut.
void SyncFolderOf(const std::filesystem::path& target) {
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The file itself is in place and flushed; a folder that cannot be flushed is only said.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    Log::Info("Files.WriteAtomic: flushing the folder '{}' failed: {}", folder, std::strerror(errno));
  ::close(fd);
}

}  // namespace

bool WriteAtomic(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // A temporary name of this write alone, created exclusively: two writers never share one, and a
  // link planted under a temporary name is never followed.
  std::string temp = path + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("Files.WriteAtomic: cannot create a temporary file beside '{}': {}", path, std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0644);  // mkostemp makes it 0600; saved files are ordinary files
  std::size_t written = 0;
  FileLayerState* state = CurrentState();
  const std::optional<std::size_t> failAfter = state != nullptr ? state->FailWritesAfter : std::nullopt;
  // With FailWritesAfter at 10 and 25 bytes to write, limit is 10: the loop writes 10 bytes, then
  // takes the failure branch. When the bytes fit within the allowance, the write goes through
  // normally.
  const std::size_t limit = failAfter ? std::min(*failAfter, bytes.size()) : bytes.size();
  while (written < bytes.size()) {
    ssize_t n = written < limit ? ::write(fd, bytes.data() + written, limit - written) : -1;
    // The simulated failure makes no system call, so errno must be set here; a leftover EINTR
    // would make the loop retry forever.
    if (n < 0 && written >= limit) errno = ENOSPC;
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("Files.WriteAtomic: writing '{}' failed: {}", temp, std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, or a power cut could leave the new name on incomplete data. EINVAL
  // and EROFS mean the file does not support flushing, which is tolerated.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    Log::Error("Files.WriteAtomic: flushing '{}' failed: {}", temp, std::strerror(errno));
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // Closing can report a delayed write error, so it is checked while the old file is still in
  // place.
  if (::close(fd) != 0) {
    Log::Error("Files.WriteAtomic: closing '{}' failed: {}", temp, std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Files.WriteAtomic: replacing '{}' failed: {}", path, std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(target);
  // Raised last, so handlers that open the path find the new contents.
  if (state != nullptr) state->OnDataWritten.Raise(path);
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Asking for the folder itself makes an already existing one count as success.
  return !ec && std::filesystem::is_directory(path, ec);
}

std::string Join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // "a" and "a/" joined with "b" both give "a/b"; an empty folder gives the name alone, with no
  // leading slash.
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

bool IsSafeRelativePath(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" passes. The
  // <= lets a trailing slash end in one empty segment, for which substr is still valid.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

Callback<const std::string&>& OnDataWritten() {
  return OnDataWritten(Runtime::Current());
}

Callback<const std::string&>& OnDataWritten(Runtime& runtime) {
  return runtime.Service<FileLayerState>().OnDataWritten;
}

}  // namespace Engine::Files
