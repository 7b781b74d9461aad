// Start-up to the first main-menu frame against a program that only loads the same shared
// libraries, each started as its own process, one after the other in every iteration. The game
// runs in the sample data folder (QOR_BENCH_DATA, else the test build's) with the dummy audio
// driver and the video driver QOR_BENCH_VIDEO names (dummy when unset; x11 shows the window on
// the X server of DISPLAY). Times run from just before the process is made to the point the
// probe reports; the processes' CPU times are given beside them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

const char* DataFolder() {
  const char* dir = std::getenv("QOR_BENCH_DATA");
  return dir && *dir ? dir : QOR_DATA_DIR;
}

const char* VideoDriver() {
  const char* driver = std::getenv("QOR_BENCH_VIDEO");
  return driver && *driver ? driver : "dummy";
}

struct ProbeRun {
  bool ok = false;
  int64_t ns = 0;
  // User and system time of the whole process: steadier than the wall clock on a busy machine.
  int64_t cpuNs = 0;
  int objects = 0;
  // The loaded objects' paths, when asked for.
  std::vector<std::string> paths;
};

// Starts the program in the data folder and waits for its line; the time from just before the
// start to the probe's point. With listObjects the probe names the objects it has loaded.
ProbeRun RunProbe(const char* program, const std::vector<std::string>& args = {}, bool listObjects = false) {
  ProbeRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, DataFolder());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0 &&
        std::strncmp(*e, "QOR_PROBE_OBJECTS=", 18) != 0)
      env.emplace_back(*e);
  env.emplace_back(std::string("SDL_VIDEODRIVER=") + VideoDriver());
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  if (listObjects) env.emplace_back("QOR_PROBE_OBJECTS=1");
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int64_t start = NowNs();
  const int failed = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (failed) {
    close(out[0]);
    return run;
  }
  std::string line;
  char buffer[128];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) line.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.cpuNs = (static_cast<int64_t>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000LL +
              (static_cast<int64_t>(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000LL;
  long long at = 0;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::sscanf(line.c_str(), "%lld %d", &at, &run.objects) == 2) {
    run.ok = true;
    run.ns = at - start;
  }
  std::istringstream rest(line);
  std::string path;
  std::getline(rest, path);
  while (std::getline(rest, path))
    if (!path.empty()) run.paths.push_back(path);
  return run;
}

// The game writes the player's settings and its logs where it runs: a folder that had none of
// them is left without, so the harness runs that copy the folder still start without them.
struct SettingsLeftAsFound {
  struct Written {
    std::filesystem::path file;
    bool had;
  };
  std::vector<Written> files = [] {
    std::vector<Written> all;
    for (const char* name : {"config.kq", "history.txt", "invasions.txt", "savedebug.txt"}) {
      const std::filesystem::path file = std::filesystem::path(DataFolder()) / name;
      all.push_back({file, std::filesystem::exists(file)});
    }
    return all;
  }();
  ~SettingsLeftAsFound() {
    std::error_code ignored;
    for (const Written& w : files)
      if (!w.had) std::filesystem::remove(w.file, ignored);
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// One pair of starts per iteration, the order turned round each time so that neither program
// always starts right after the other; medians over the pairs, so that one start slowed by
// the rest of the machine does not move the figure. A first pair, not counted, warms the
// file cache for both.
void BM_StartUpToMenu(benchmark::State& state) {
  const SettingsLeftAsFound settings;
  std::vector<double> menu, libraries, menuCpu, librariesCpu;
  int menuObjects = 0, libraryObjects = 0;
  // The objects the game has loaded by its first frame under this driver: the baseline opens
  // them too, so that it loads what the game loads.
  const std::vector<std::string> opened = RunProbe(QOR_FIRST_MENU_FRAME, {}, true).paths;
  RunProbe(QOR_LIBRARIES_ONLY, opened);
  bool gameFirst = false;
  for (auto _ : state) {
    ProbeRun base, game;
    if (gameFirst) {
      game = RunProbe(QOR_FIRST_MENU_FRAME);
      base = RunProbe(QOR_LIBRARIES_ONLY, opened);
    } else {
      base = RunProbe(QOR_LIBRARIES_ONLY, opened);
      game = RunProbe(QOR_FIRST_MENU_FRAME);
    }
    gameFirst = !gameFirst;
    if (!base.ok || !game.ok) {
      state.SkipWithError("a start-up probe did not report (no sample data folder?)");
      return;
    }
    state.SetIterationTime(static_cast<double>(game.ns) / 1e9);
    menu.push_back(static_cast<double>(game.ns) / 1e6);
    libraries.push_back(static_cast<double>(base.ns) / 1e6);
    menuCpu.push_back(static_cast<double>(game.cpuNs) / 1e6);
    librariesCpu.push_back(static_cast<double>(base.cpuNs) / 1e6);
    menuObjects = game.objects;
    libraryObjects = base.objects;
  }
  state.counters["menu_ms"] = Median(menu);
  state.counters["libraries_ms"] = Median(libraries);
  state.counters["menu_to_libraries"] = Median(menu) / Median(libraries);
  state.counters["menu_cpu_ms"] = Median(menuCpu);
  state.counters["libraries_cpu_ms"] = Median(librariesCpu);
  // Both load the same shared objects, else the baseline is not the game's.
  state.counters["menu_objects"] = menuObjects;
  state.counters["library_objects"] = libraryObjects;
}

BENCHMARK(BM_StartUpToMenu)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
