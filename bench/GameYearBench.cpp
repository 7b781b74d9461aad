// The whole program headless over the first year of the sample 1936 game: the player's way
// through the menus as Germany, then the program's own main loop with its pause between
// passes skipped and the game timer given, each pass, the ticks one game hour takes at the
// chosen speed (the clock runs at most one game hour a frame); every event pop-up is
// answered with a click on its first option, the computer's proposals declined and their
// boxes closed, as a player does. Game days per second of wall time, the CPU
// milliseconds of the whole process and of the main thread per game day. Prints one JSON
// object:
//   {"game_days_per_s": d, "cpu_ms_per_day": c, "main_thread_ms_per_day": m, "days": n, ...}
//
//   GameYearBench [days, default 366] [--saves FOLDER [--every N]] [--digest FILE]
//   (QOR_BENCH_DATA: the data; --digest writes a line per game day of every event processed)
//
// The autosaves the player's option asks for (one month in the sample folder's settings) are
// counted with the bytes they wrote: "autosaves", "autosave_MB" and "month_ends" in the object.
//
// With --saves the game is also saved every N game days (default 30) and on its last day,
// each save copied into FOLDER as day-DDD.kqg: two builds that play the same game write the
// same files (bench/compare-year.sh compares them).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchClock.h"
#include "EventDigest.h"
#include "ProgramBench.h"
#include "engine/GenericButton.h"
#include "events/GameTimer.h"
#include "platform/TickSource.h"
#include "scenario/SaveGameWriter.h"
#include "shell/GameSession.h"
#include "shell/MainLoop.h"
#include "shell/Services.h"
#include "shell/StartUp.h"
#include "support/OpenEventPopup.h"
#include "support/OpenProposal.h"
#include "support/PlayerInput.h"
#include "support/StartAsGermany.h"
#include "ui/EventPopup.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kSaveName[] = "scenarios\\save games\\year.kqg";
constexpr char kSaveFile[] = "scenarios/save games/year.kqg";
// Passes without a game hour before the run gives up.
constexpr int kStallPasses = 100000;

int32_t HoursOf(const GameDate& date) { return date.ToHours(); }

// Every save the session writes goes through the game's writer; the autosaves are counted.
fs::path g_root;
int g_autosaves = 0;
double g_autosaveBytes = 0;
int32_t CountingSaveWriter(const char* path) {
  const int32_t result = SaveGameFile(path);
  if (result == 0 && std::string(path).find("autosave") != std::string::npos) {
    std::string rel = path;
    for (char& c : rel)
      if (c == '\\') c = '/';
    std::error_code error;
    const auto size = fs::file_size(g_root / rel, error);
    ++g_autosaves;
    if (!error) g_autosaveBytes += static_cast<double>(size);
  }
  return result;
}

class Year {
 public:
  Year(int days, platform::ManualTickSource& ticks, fs::path saves, int every, fs::path root)
      : days_(days), ticks_(ticks), saves_(std::move(saves)), every_(every), root_(std::move(root)) {}

  void Pass() {
    switch (stage_) {
      case Stage::Starting:
        // The front end's fades and the start go by the timer's ticks.
        ticks_.Tick(2);
        if (start_.Step()) {
          startHours_ = HoursOf(TheGameTimer->date);
          lastHours_ = startHours_;
          wall_ = Clock::now();
          cpu_ = bench::ProcessCpuSeconds();
          thread_ = bench::ThreadSeconds();
          stage_ = Stage::Running;
          // From now on the loop runs as fast as it can.
          SetMainLoopPauses(false);
        } else if (start_.failed()) {
          Fail("the menus");
        }
        return;
      case Stage::Running:
        Run();
        return;
      case Stage::Saving:
        // The save was written at the end of the last frame.
        CopySave();
        stage_ = finished_ ? Stage::Done : Stage::Running;
        if (finished_) qortest::PlayerInput::PushQuit();
        return;
      case Stage::Done:
      case Stage::Failed:
        return;
    }
  }

  bool failed() const { return stage_ == Stage::Failed; }
  // The program ended before the days were played (a quit the run did not ask for).
  bool cut() const { return !measured_; }
  const char* failedAt() const { return failedAt_.c_str(); }
  double wallSeconds() const { return wallSeconds_; }
  double cpuSeconds() const { return cpuSeconds_; }
  double threadSeconds() const { return threadSeconds_; }
  double gameDays() const { return static_cast<double>(lastHours_ - startHours_) / 24.0; }
  int frames() const { return frames_; }
  int monthEnds() const { return monthEnds_; }
  int answered() const { return answered_; }

 private:
  enum class Stage { Starting, Running, Saving, Done, Failed };

  void Run() {
    ++frames_;
    const int32_t now = HoursOf(TheGameTimer->date);
    stalled_ = now == lastHours_ ? stalled_ + 1 : 0;
    lastHours_ = now;
    if (stalled_ > kStallPasses) return Fail("a clock that stands");
    // What the computer's countries and the events raise pauses the game: the player answers
    // the top one first (a proposal declined, a box closed, an event's first option).
    if (const EventPopup* event = qortest::OpenEventPopup(); event && event != lastEvent_) {
      lastEvent_ = event;
      ++answered_;
    }
    if (qortest::AnswerPausingWindows(eventFrames_, proposalFrames_, messageFrames_)) return;
    if (TheGameTimer->date.month != month_) {
      if (month_ >= 0 && !finished_) ++monthEnds_;
      month_ = TheGameTimer->date.month;
    }
    const int32_t day = (now - startHours_) / 24;
    finished_ = day >= days_;
    if (finished_ && stage_ == Stage::Running && !measured_) {
      measured_ = true;
      wallSeconds_ = std::chrono::duration<double>(Clock::now() - wall_).count();
      cpuSeconds_ = bench::ProcessCpuSeconds() - cpu_;
      threadSeconds_ = bench::ThreadSeconds() - thread_;
    }
    if (!saves_.empty() && day != savedDay_ && (finished_ || (day > 0 && day % every_ == 0))) {
      savedDay_ = day;
      TheGameSession->SetName(kSaveName);
      TheGameSession->SavePending = 1;
      stage_ = Stage::Saving;
      return;
    }
    if (finished_) {
      qortest::PlayerInput::PushQuit();
      stage_ = Stage::Done;
      return;
    }
    // One game hour's ticks at the chosen speed: the clock runs one hour in this frame.
    ticks_.Tick(TheGameTimer->ticksPerHour);
  }

  void CopySave() {
    char name[32];
    std::snprintf(name, sizeof name, "day-%03d.kqg", savedDay_);
    std::error_code error;
    fs::copy_file(root_ / kSaveFile, saves_ / name, fs::copy_options::overwrite_existing, error);
    if (error) Fail("the save's copy");
  }

  void Fail(const char* where) {
    failedAt_ = where;
    stage_ = Stage::Failed;
    qortest::PlayerInput::PushQuit();
  }

  const int days_;
  platform::ManualTickSource& ticks_;
  const fs::path saves_;
  const int every_;
  const fs::path root_;
  qortest::StartAsGermany start_{true};
  Stage stage_ = Stage::Starting;
  int32_t startHours_ = 0, lastHours_ = 0;
  int stalled_ = 0, frames_ = 0, answered_ = 0;
  int eventFrames_ = 0, proposalFrames_ = 0, messageFrames_ = 0;
  const EventPopup* lastEvent_ = nullptr;  // counted only, never followed
  int savedDay_ = -1;
  int month_ = -1, monthEnds_ = 0;
  bool finished_ = false, measured_ = false;
  Clock::time_point wall_;
  double cpu_ = 0, thread_ = 0;
  double wallSeconds_ = 0, cpuSeconds_ = 0, threadSeconds_ = 0;
  std::string failedAt_;
};

}  // namespace

int main(int argc, char** argv) {
  int days = 366, every = 30;
  fs::path saves;
  const char* digestPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--digest") && i + 1 < argc) {
      digestPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--saves") && i + 1 < argc) {
      saves = fs::absolute(argv[++i]);
    } else if (!std::strcmp(argv[i], "--every") && i + 1 < argc) {
      every = std::max(1, std::atoi(argv[++i]));
    } else if (std::atoi(argv[i]) > 0) {
      days = std::atoi(argv[i]);
    } else {
      std::fprintf(stderr, "usage: %s [days] [--saves FOLDER [--every N]] [--digest FILE]\n", argv[0]);
      return 2;
    }
  }
  if (!saves.empty()) fs::create_directories(saves);
  const bench::EventDigest digest(digestPath);
  if (digestPath && !digest.Open()) {
    std::fprintf(stderr, "cannot write %s\n", digestPath);
    return 2;
  }
  bench::PrivateDataFolder folder("qor-gameyear");
  if (!folder.ready()) return 1;
  fs::create_directories(folder.root() / "scenarios" / "save games");

  platform::ManualTickSource ticks;
  Year year(days, ticks, saves, every, folder.root());
  SetGameTimerTickSource(&ticks);
  SetMainLoopPassHook([&year] { year.Pass(); });
  g_root = folder.root();
  SetPendingSaveWriter(CountingSaveWriter);
  WinMain(nullptr, nullptr, "", 1);
  SetMainLoopPassHook(nullptr);
  SetPendingSaveWriter(nullptr);
  SetMainLoopPauses(true);
  SetGameTimerTickSource(nullptr);
  if (year.failed()) {
    std::fprintf(stderr, "the year stopped at %s\n", year.failedAt());
    return 1;
  }
  if (year.cut()) {
    std::fprintf(stderr, "the program ended after %.2f of %d game days\n", year.gameDays(), days);
    return 1;
  }
  const double d = year.gameDays();
  std::printf("{\"game_days_per_s\": %.3f, \"cpu_ms_per_day\": %.3f, \"main_thread_ms_per_day\": %.3f, "
              "\"days\": %.2f, \"frames\": %d, \"popups_answered\": %d, \"seconds\": %.2f, \"autosaves\": %d, "
              "\"autosave_MB\": %.2f, \"month_ends\": %d}\n",
              d / year.wallSeconds(), 1000.0 * year.cpuSeconds() / d, 1000.0 * year.threadSeconds() / d, d,
              year.frames(), year.answered(), year.wallSeconds(), g_autosaves, g_autosaveBytes / 1e6, year.monthEnds());
  return 0;
}
