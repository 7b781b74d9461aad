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
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchData.h"
#include "core/UserSettings.h"
#include "country/CountryTag.h"
#include "engine/Display.h"
#include "platform/DisplayBackend.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/MainLoop.h"
#include "shell/ScenarioList.h"
#include "shell/SinglePlayerSetupScreen.h"
#include "shell/StartUp.h"
#include "ui/PauseWindow.h"
#include "ui/PlayerCountry.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

void Push(const SDL_Event& e) {
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}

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

void Click(int x, int y) {
  PictureToWindow(x, y);
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
}

void PressKey(SDL_Keycode key) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    Push(e);
  }
}

void Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
}

SDL_Window* Window() {
  for (Uint32 id = 1; id < 100000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// The pointer rests over the middle of the map, away from the edges that scroll it.
void CentrePointer() {
  if (SDL_Window* w = Window()) {
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    SDL_WarpMouseInWindow(w, width / 2, height / 2);
  }
}

SinglePlayerSetupScreen* SetupScreen() {
  return TheFrontEndManager ? dynamic_cast<SinglePlayerSetupScreen*>(TheFrontEndManager->currentScreen) : nullptr;
}

// The steps of a player from the menu into the running game and its pause, with the three
// measurements between them.
class Run {
 public:
  explicit Run(double seconds) : seconds_(seconds) {}

  void Pass() {
    const double now = std::chrono::duration<double>(Clock::now() - since_).count();
    ++passes_;
    switch (stage_) {
      case Stage::MenuSettle:
        if (now > 3) Measure(Stage::Menu);
        break;
      case Stage::Menu:
        if (now > seconds_) {
          menu_ = Result(now);
          Click(512, 350 + 40 * 1 + 16);  // SINGLE PLAYER
          Next(Stage::Setup);
        }
        break;
      case Stage::Setup:
        if (SinglePlayerSetupScreen* screen = SetupScreen(); screen && passes_ > 10) {
          ScenarioEntry* entry = nullptr;
          screen->lists[0]->ForEachEntry([&](ScenarioEntry& e) {
            if (e.name == "1936") entry = &e;
          });
          if (entry && entry->x >= 0) {
            Click(entry->x + 5, entry->y + 5);
            Next(Stage::Nation);
          }
        }
        Fail(passes_ > 1000);
        break;
      case Stage::Nation: {
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (passes_ < 3 || !screen || !screen->countrySelection) return Fail(passes_ > 1000);
        const CountrySelection& row = *screen->countrySelection;
        for (int32_t slot = 0; slot < row.nationCount; ++slot)
          if (std::string(GetCountryTagRecord(row.shields[slot]->country).tag) == "GER") {
            const CountryButton& shield = *row.shields[slot];
            Click(shield.x + shield.GetWidth() / 2, shield.y + shield.GetHeight() / 2);
            Next(Stage::Start);
            return;
          }
        return Fail(true);
      }
      case Stage::Start:
        if (passes_ < 3) break;
        Click(864 + 20, 704 + 10);  // START
        Next(Stage::Starting);
        break;
      case Stage::Starting:
        if (!TheGameSession || !TheGameSession->started) return Fail(now > 120);
        CentrePointer();
        PressKey(SDLK_RETURN);  // the goal window
        Next(Stage::RunningSettle);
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
          if (!LocalPlayerCountry || !LocalPlayerCountry->pauseWindow || !LocalPlayerCountry->pauseWindow->IsPaused())
            return Fail(true);
          Measure(Stage::Paused);
        }
        break;
      case Stage::Paused:
        if (now > seconds_) {
          paused_ = Result(now);
          Quit();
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
    MenuSettle, Menu, Setup, Nation, Start, Starting, RunningSettle, Running, FastestSettle, Fastest, PausedSettle,
    Paused, Done, Failed
  };
  static constexpr uint32_t kFastestSpeed = 7;

  void Next(Stage stage) {
    stage_ = stage;
    passes_ = 0;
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
    cpu_ = CpuSeconds();
  }
  double Result(double wall) const { return 100.0 * (CpuSeconds() - cpu_) / wall; }
  void Fail(bool now) {
    if (!now) return;
    static const char* const kNames[] = {"menu",    "menu",    "setup",   "nation",  "start",
                                         "starting", "running", "running", "fastest", "fastest",
                                         "paused",  "paused",  "done",    "failed"};
    failedAt_ = kNames[static_cast<int>(stage_)];
    stage_ = Stage::Failed;
    Quit();
  }

  double seconds_;
  Stage stage_ = Stage::MenuSettle;
  Clock::time_point since_ = Clock::now();
  int passes_ = 0;
  double cpu_ = 0;
  double menu_ = -1, running_ = -1, fastest_ = -1, paused_ = -1;
  int speed_ = -1, fastestSpeed_ = -1;
  const char* failedAt_ = "";
};

// The show-hints word of config.kq set to 0, so that no hint window opens over the game.
void TurnHintsOff(const fs::path& root) {
  constexpr std::streamoff kShowHintsOffset = 738;
  const fs::path file = root / "config.kq";
  std::error_code error;
  if (fs::file_size(file, error) < kSettingsRecordSize || error) {
    UserSettings defaults;
    defaults.SetDefaults();
    defaults.showHints = 0;
    const std::vector<uint8_t> record = defaults.ToRecord();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    return;
  }
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  const int32_t zero = 0;
  out.seekp(kShowHintsOffset);
  out.write(reinterpret_cast<const char*>(&zero), sizeof zero);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* data = std::getenv("QOR_BENCH_DATA");
  const fs::path source = data && *data ? fs::path(data) : fs::path(QOR_DATA_DIR);
  // The game writes its settings and logs beside its data: a private copy.
  const fs::path root = fs::temp_directory_path() / ("qor-framecpu-" + std::to_string(getpid()));
  std::error_code error;
  fs::copy(source, root, fs::copy_options::recursive, error);
  if (error) {
    std::fprintf(stderr, "cannot copy %s: %s\n", source.c_str(), error.message().c_str());
    return 1;
  }
  fs::current_path(root);
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();
  TurnHintsOff(root);

  Run run(seconds > 0 ? seconds : 10.0);
  SetMainLoopPassHook([&run] { run.Pass(); });
  const char* commandLine = std::getenv("QOR_FRAME_COMMAND_LINE");
  WinMain(nullptr, nullptr, commandLine ? commandLine : "", 1);
  SetMainLoopPassHook(nullptr);
  fs::remove_all(root, error);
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
