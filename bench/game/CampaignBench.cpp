// The headless campaign against real time: the executable plays the whole campaign
// (`scrubin --headless --autoplay --levels 40`) from a fresh data folder, in its own process
// pinned to one core, start-up included. The goal is at least 1000 simulated seconds per wall
// second. Counters:
//   simulated_s   game seconds the levels took (the sum of the per-level times it prints)
//   wall_s        wall seconds of the whole process, start to exit
//   ratio         simulated_s / wall_s: the goal's measure
//   cpu_s         CPU seconds (user and system) the process used
//   cpu_ratio     simulated_s / cpu_s: what the ratio would be with the core to itself (on a
//                 shared machine the wall time also counts the waits for the core)
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int CAMPAIGN_LEVELS = 40;

// A fresh folder for one run's save, removed afterwards.
class FreshDir {
 public:
  FreshDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scrubin-campaign-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~FreshDir() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  FreshDir(const FreshDir&) = delete;
  FreshDir& operator=(const FreshDir&) = delete;
  [[nodiscard]] const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

struct CampaignRun {
  bool Ok = false;
  int Status = -1;  // the wait status, -1 when the child could not be started or waited for
  int Levels = 0;
  double SimulatedSeconds = 0;
  double WallSeconds = 0;
  double CpuSeconds = 0;
};

// Sums "level N completed: K operations, S s" lines.
void ReadLevelLines(const std::string& out, CampaignRun& run) {
  std::size_t pos = 0;
  while ((pos = out.find("level ", pos)) != std::string::npos) {
    const std::size_t end = out.find('\n', pos);
    const std::string line = out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? out.size() : end;
    if (line.find(" completed: ") == std::string::npos) continue;
    const std::size_t comma = line.rfind(", ");
    if (comma == std::string::npos) continue;
    run.SimulatedSeconds += std::atof(line.c_str() + comma + 2);
    ++run.Levels;
  }
}

CampaignRun RunCampaign(const std::string& dataDir) {
  CampaignRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof one, &one);
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (std::FILE* devnull = std::freopen("/dev/null", "w", stderr); devnull == nullptr) _exit(127);
    const std::string levels = std::to_string(CAMPAIGN_LEVELS);
    execl(SCRUBIN_EXECUTABLE, SCRUBIN_EXECUTABLE, "--headless", "--autoplay", "--levels", levels.c_str(), "--data-dir",
          dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
  run.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  ReadLevelLines(out, run);
  run.Status = status;
  run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.Levels == CAMPAIGN_LEVELS;
  return run;
}

void BM_HeadlessCampaignAgainstRealTime(benchmark::State& state) {
  double simulated = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    FreshDir data;  // a fresh save every time
    if (data.Path().empty()) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const CampaignRun run = RunCampaign(data.Path());
    if (!run.Ok) {
      static std::string why;
      why = "the campaign did not complete all its levels (" + std::to_string(run.Levels) + " of " +
            std::to_string(CAMPAIGN_LEVELS) + ", wait status " + std::to_string(run.Status) + ")";
      state.SkipWithError(why.c_str());
      return;
    }
    simulated += run.SimulatedSeconds;
    wall += run.WallSeconds;
    cpu += run.CpuSeconds;
    state.SetIterationTime(run.WallSeconds);
  }
  const double runs = static_cast<double>(state.iterations());
  const double ratio = wall > 0 ? simulated / wall : 0;
  const double cpuRatio = cpu > 0 ? simulated / cpu : 0;
  state.counters["simulated_s"] = simulated / runs;
  state.counters["wall_s"] = wall / runs;
  state.counters["ratio"] = ratio;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["cpu_ratio"] = cpuRatio;
  std::printf(
      "headless campaign: %d levels, %.1f simulated s in %.3f wall s on one core: %.0fx real time (goal 1000x); "
      "%.3f CPU s: %.0fx per CPU second\n",
      CAMPAIGN_LEVELS, simulated / runs, wall / runs, ratio, cpu / runs, cpuRatio);
}
BENCHMARK(BM_HeadlessCampaignAgainstRealTime)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
