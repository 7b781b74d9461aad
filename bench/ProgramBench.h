#pragma once
// What the benchmarks that run the whole program share beside the tests' player input and
// start (tests/support): a private copy of the sample data folder, where the game writes its
// settings, logs and saves, and the CPU time of the whole process.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PathResolver.h"
#include "support/HintsOff.h"

namespace bench {

// The CPU time of the whole process, every thread, user and system.
inline double ProcessCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// A private copy of the sample data folder (QOR_BENCH_DATA, else the build's) made the
// program's folder under the dummy drivers, with the hints turned off; removed when it goes.
class PrivateDataFolder {
 public:
  explicit PrivateDataFolder(const char* name) {
    namespace fs = std::filesystem;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* data = std::getenv("QOR_BENCH_DATA");
    const fs::path source = data && *data ? fs::path(data) : fs::path(QOR_DATA_DIR);
    root_ = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::error_code error;
    fs::copy(source, root_, fs::copy_options::recursive, error);
    if (error) {
      std::fprintf(stderr, "cannot copy %s: %s\n", source.c_str(), error.message().c_str());
      return;
    }
    fs::current_path(root_);
    platform::SetDataRoot(root_.string());
    platform::ClearPathCache();
    qortest::TurnHintsOff(root_);
    ready_ = true;
  }
  ~PrivateDataFolder() {
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  PrivateDataFolder(const PrivateDataFolder&) = delete;
  PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

  bool ready() const { return ready_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  bool ready_ = false;
};

}  // namespace bench
