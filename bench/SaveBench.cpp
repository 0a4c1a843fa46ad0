// A save written the way the game writes persistent data (Files::WriteAtomic: a temporary file
// beside the target, flushed, renamed over it, the folder flushed) against the same steps made
// with plain POSIX calls: what the engine adds on top of the system's own cost of a safe write.
// The baseline flushes the folder too, as the store rightly does, so the ratio compares like
// with like.
#include "bench/Ratio.h"
#include "engine/core/Files.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The plain steps: write a temporary file, flush it, rename it over the target, flush the folder.
bool RawSafeWrite(const std::string& folder, const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  ok = ::fsync(dir) == 0 && ok;
  ::close(dir);
  return ok;
}

void BM_SaveWriteAgainstRawSafeWrite(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "scrubin-bench-save";
  std::filesystem::create_directories(folder);
  const std::string engineFile = (folder / "save.json").string();
  const std::string rawFile = (folder / "raw.json").string();
  // About the size of a save late in the campaign.
  std::string bytes(4096, 'x');
  bool ok = true;
  Bench::RunRatio(
      state, [&] { ok = RawSafeWrite(folder.string(), rawFile, bytes) && ok; },
      [&] { ok = Engine::Files::WriteAtomic(engineFile, bytes) && ok; });
  if (!ok) state.SkipWithError("a write failed");
}
BENCHMARK(BM_SaveWriteAgainstRawSafeWrite)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
