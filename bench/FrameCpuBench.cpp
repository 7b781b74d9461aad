// The share of a core the whole game takes (every thread, user and system time) while a
// player looks at an idle screen: the main menu, the sample 1936 game running as Germany at
// the default speed, and the same game paused. The program runs as a player starts it, on a
// private copy of the sample data under SDL's dummy drivers; clicks and keys go through SDL's
// event queue. Prints one JSON object:
//   {"menu_pct": m, "running_pct": r, "paused_pct": p, "game_speed": s, "seconds": n}
//
//   FrameCpuBench [seconds per figure, default 10]      (QOR_BENCH_DATA: the data folder)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ProgramBench.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "shell/MainLoop.h"
#include "shell/StartUp.h"
#include "support/PlayerInput.h"
#include "support/StartAsGermany.h"
#include "ui/PauseWindow.h"
#include "ui/PlayerCountry.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::ProcessCpuSeconds;

// The steps of a player from the menu into the running game and its pause, with the three
// measurements between them.
class Run {
 public:
  explicit Run(double seconds) : seconds_(seconds) {}

  void Pass() {
    const double now = std::chrono::duration<double>(Clock::now() - since_).count();
    switch (stage_) {
      case Stage::MenuSettle:
        if (now > 3) Measure(Stage::Menu);
        break;
      case Stage::Menu:
        if (now > seconds_) {
          menu_ = Result(now);
          Next(Stage::Starting);
        }
        break;
      case Stage::Starting:
        if (start_.Step()) {
          Next(Stage::RunningSettle);
        } else if (start_.failed()) {
          failedAt_ = "menus";
          stage_ = Stage::Failed;
        }
        break;
      case Stage::RunningSettle:
        if (now > 3) Measure(Stage::Running);
        break;
      case Stage::Running:
        if (now > seconds_) {
          running_ = Result(now);
          speed_ = TheUserSettings ? static_cast<int>(TheUserSettings->gameSpeed) : -1;
          // What the pause button (and its key) posts.
          auto* pause = new PauseEvent(CKQEVT_PAUSE, kBroadcastId);
          pause->Record().playerSlot = 0;
          PostEventNetLocal(pause);
          Next(Stage::PausedSettle);
        }
        break;
      case Stage::PausedSettle:
        if (now > 2) {
          if (!LocalPlayerCountry || !LocalPlayerCountry->pauseWindow || !LocalPlayerCountry->pauseWindow->IsPaused())
            return Fail(true);
          Measure(Stage::Paused);
        }
        break;
      case Stage::Paused:
        if (now > seconds_) {
          paused_ = Result(now);
          qortest::PlayerInput::PushQuit();
          Next(Stage::Done);
        }
        break;
      case Stage::Done:
      case Stage::Failed:
        break;
    }
  }

  bool failed() const { return stage_ == Stage::Failed; }
  double menu() const { return menu_; }
  double running() const { return running_; }
  double paused() const { return paused_; }
  int speed() const { return speed_; }
  const char* failedAt() const { return failedAt_; }

 private:
  enum class Stage {
    MenuSettle, Menu, Starting, RunningSettle, Running, PausedSettle, Paused, Done, Failed
  };

  void Next(Stage stage) {
    stage_ = stage;
    since_ = Clock::now();
  }
  void Measure(Stage stage) {
    // Marks for a profiler started on the side.
    std::fprintf(stderr, "measuring %s\n", stage == Stage::Menu ? "menu" : stage == Stage::Running ? "running" : "paused");
    Next(stage);
    cpu_ = ProcessCpuSeconds();
  }
  double Result(double wall) const { return 100.0 * (ProcessCpuSeconds() - cpu_) / wall; }
  void Fail(bool now) {
    if (!now) return;
    static const char* const kNames[] = {"menu", "menu", "starting", "running", "running",
                                         "paused", "paused", "done", "failed"};
    failedAt_ = kNames[static_cast<int>(stage_)];
    stage_ = Stage::Failed;
    qortest::PlayerInput::PushQuit();
  }

  double seconds_;
  qortest::StartAsGermany start_{true};
  Stage stage_ = Stage::MenuSettle;
  Clock::time_point since_ = Clock::now();
  double cpu_ = 0;
  double menu_ = -1, running_ = -1, paused_ = -1;
  int speed_ = -1;
  const char* failedAt_ = "";
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  bench::PrivateDataFolder folder("qor-framecpu");
  if (!folder.ready()) return 1;

  Run run(seconds > 0 ? seconds : 10.0);
  SetMainLoopPassHook([&run] { run.Pass(); });
  WinMain(nullptr, nullptr, "", 1);
  SetMainLoopPassHook(nullptr);
  if (run.failed()) {
    std::fprintf(stderr, "the player's steps stopped at the %s stage\n", run.failedAt());
    return 1;
  }
  std::printf("{\"menu_pct\": %.2f, \"running_pct\": %.2f, \"paused_pct\": %.2f, \"game_speed\": %d, \"seconds\": %.1f}\n",
              run.menu(), run.running(), run.paused(), run.speed(), seconds);
  return 0;
}
