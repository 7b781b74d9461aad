// The share of a core the whole game takes (every thread, user and system time) while a
// player looks at an idle screen: the main menu, the sample 1936 game running as Germany at
// the default speed and at the fastest, and the same game paused. The program runs as a player
// starts it, on a private copy of the sample data, under SDL's dummy drivers unless
// SDL_VIDEODRIVER names another (x11 on an X server without a graphics card, say); clicks and
// keys go through SDL's event queue. Prints one JSON object:
//   {"menu_pct": m, "running_pct": r, "fastest_pct": f, "paused_pct": p, "game_speed": s,
//    "fastest_speed": t, "seconds": n}
//
//   FrameCpuBench [seconds per figure, default 10]      (QOR_BENCH_DATA: the data folder,
//                                                         QOR_FRAME_COMMAND_LINE: the game's)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ProgramBench.h"
#include "core/UserSettings.h"
#include "engine/Display.h"
#include "platform/DisplayBackend.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "shell/MainLoop.h"
#include "shell/StartUp.h"
#include "support/PlayerInput.h"
#include "support/StartAsGermany.h"
#include "ui/PauseWindow.h"
#include "ui/LocalPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::ProcessCpuSeconds;

// A point of the picture as the window shows it: where a player's click for it lands.
void PictureToWindow(int& x, int& y) {
  if (!MainWindow) return;
  const platform::DisplayRect r = MainWindow->PictureRect();
  const int w = MainWindow->ScreenWidth(), h = MainWindow->ScreenHeight();
  if (w <= 0 || h <= 0 || r.right <= r.left || r.bottom <= r.top) return;
  // The middle of the window pixels that show the picture's pixel.
  x = r.left + static_cast<int>((2LL * x + 1) * (r.right - r.left) / (2LL * w));
  y = r.top + static_cast<int>((2LL * y + 1) * (r.bottom - r.top) / (2LL * h));
}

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
          // The fastest speed the options offer.
          if (TheUserSettings) TheUserSettings->gameSpeed = kFastestSpeed;
          Next(Stage::FastestSettle);
        }
        break;
      case Stage::FastestSettle:
        if (now > 3) Measure(Stage::Fastest);
        break;
      case Stage::Fastest:
        if (now > seconds_) {
          fastest_ = Result(now);
          fastestSpeed_ = TheUserSettings ? static_cast<int>(TheUserSettings->gameSpeed) : -1;
          // What the pause button (and its key) posts.
          auto* pause = new PauseEvent(CKQEVT_PAUSE, kBroadcastId);
          pause->Record().playerSlot = 0;
          PostEventNetLocal(pause);
          Next(Stage::PausedSettle);
        }
        break;
      case Stage::PausedSettle:
        if (now > 2) {
          if (!TheLocalPlayer || !TheLocalPlayer->pauseWindow || !TheLocalPlayer->pauseWindow->IsPaused())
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
  double fastest() const { return fastest_; }
  int fastestSpeed() const { return fastestSpeed_; }
  double paused() const { return paused_; }
  int speed() const { return speed_; }
  const char* failedAt() const { return failedAt_; }

 private:
  enum class Stage {
    MenuSettle, Menu, Starting, RunningSettle, Running, FastestSettle, Fastest, PausedSettle, Paused, Done, Failed
  };
  static constexpr uint32_t kFastestSpeed = 7;

  void Next(Stage stage) {
    stage_ = stage;
    since_ = Clock::now();
  }
  void Measure(Stage stage) {
    // Marks for a profiler started on the side.
    std::fprintf(stderr, "measuring %s\n",
                 stage == Stage::Menu      ? "menu"
                 : stage == Stage::Running ? "running"
                 : stage == Stage::Fastest ? "fastest"
                                           : "paused");
    Next(stage);
    cpu_ = ProcessCpuSeconds();
  }
  double Result(double wall) const { return 100.0 * (ProcessCpuSeconds() - cpu_) / wall; }
  void Fail(bool now) {
    if (!now) return;
    static const char* const kNames[] = {"menu",    "menu",    "starting", "running", "running", "fastest",
                                         "fastest", "paused", "paused",   "done",    "failed"};
    failedAt_ = kNames[static_cast<int>(stage_)];
    stage_ = Stage::Failed;
    qortest::PlayerInput::PushQuit();
  }

  double seconds_;
  qortest::StartAsGermany start_{true};
  Stage stage_ = Stage::MenuSettle;
  Clock::time_point since_ = Clock::now();
  double cpu_ = 0;
  double menu_ = -1, running_ = -1, fastest_ = -1, paused_ = -1;
  int speed_ = -1, fastestSpeed_ = -1;
  const char* failedAt_ = "";
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  bench::PrivateDataFolder folder("qor-framecpu");
  if (!folder.ready()) return 1;

  Run run(seconds > 0 ? seconds : 10.0);
  SetMainLoopPassHook([&run] { run.Pass(); });
  qortest::PlayerInput::toWindow = PictureToWindow;
  const char* commandLine = std::getenv("QOR_FRAME_COMMAND_LINE");
  WinMain(nullptr, nullptr, commandLine ? commandLine : "", 1);
  SetMainLoopPassHook(nullptr);
  if (run.failed()) {
    std::fprintf(stderr, "the player's steps stopped at the %s stage\n", run.failedAt());
    return 1;
  }
  std::printf(
      "{\"menu_pct\": %.2f, \"running_pct\": %.2f, \"fastest_pct\": %.2f, \"paused_pct\": %.2f, \"game_speed\": %d, "
      "\"fastest_speed\": %d, \"seconds\": %.1f}\n",
      run.menu(), run.running(), run.fastest(), run.paused(), run.speed(), run.fastestSpeed(), seconds);
  return 0;
}
