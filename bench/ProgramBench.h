#pragma once
// What the benchmarks that run the whole program share: a private copy of the sample data
// folder (the game writes its settings, logs and saves beside its data), the player's input
// through SDL's event queue, and the player's way from the main menu into the sample 1936
// game as Germany.
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "country/CountryTag.h"
#include "platform/PathResolver.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "shell/SinglePlayerSetupScreen.h"

namespace bench {

// The CPU time of the whole process, every thread, user and system.
inline double ProcessCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

inline void PushEvent(const SDL_Event& e) {
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}

inline void Click(int x, int y) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    PushEvent(e);
  }
}

inline void PressKey(SDL_Keycode key) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    PushEvent(e);
  }
}

// What closing the window sends.
inline void Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  PushEvent(e);
}

inline SDL_Window* Window() {
  for (Uint32 id = 1; id < 100000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// The pointer rests over the middle of the map, away from the edges that scroll it.
inline void CentrePointer() {
  if (SDL_Window* w = Window()) {
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    SDL_WarpMouseInWindow(w, width / 2, height / 2);
  }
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
    TurnHintsOff();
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
  // The show-hints word of config.kq set to 0, so that no hint window opens over the game.
  void TurnHintsOff() {
    constexpr std::streamoff kShowHintsOffset = 738;
    const std::filesystem::path file = root_ / "config.kq";
    std::error_code error;
    if (std::filesystem::file_size(file, error) < kSettingsRecordSize || error) {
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

  std::filesystem::path root_;
  bool ready_ = false;
};

// The player's steps from the main menu into the sample 1936 game as Germany, one call per
// main-loop pass: SINGLE PLAYER, the 1936 scenario, Germany's shield, START, and Enter for the
// goal window. The game's seed is the front end's first, so that every run plays the same game.
class StartSampleGame {
 public:
  // False until the game runs; failed() tells when the menus did not lead there.
  bool Step() {
    ++passes_;
    switch (stage_) {
      case Stage::Menu:
        // The menu lets its first events pass by.
        if (passes_ < 10) return false;
        Click(512, 350 + 40 * 1 + 16);  // SINGLE PLAYER
        Next(Stage::Setup);
        return false;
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
        return Fail(passes_ > 1000);
      case Stage::Nation: {
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (passes_ < 3 || !screen || !screen->countrySelection) return Fail(passes_ > 1000);
        const CountrySelection& row = *screen->countrySelection;
        for (int32_t slot = 0; slot < row.nationCount; ++slot)
          if (std::string(GetCountryTagRecord(row.shields[slot]->country).tag) == "GER") {
            const CountryButton& shield = *row.shields[slot];
            Click(shield.x + shield.GetWidth() / 2, shield.y + shield.GetHeight() / 2);
            Next(Stage::Start);
            return false;
          }
        return Fail(true);
      }
      case Stage::Start:
        if (passes_ < 3) return false;
        // The set-up screen drew a seed from the clock when it opened.
        if (TheFrontEndManager) TheFrontEndManager->chosenSeed = FrontEndManager::kInitialSeed;
        Click(864 + 20, 704 + 10);  // START
        Next(Stage::Starting);
        return false;
      case Stage::Starting:
        if (!TheGameSession || !TheGameSession->started) return Fail(std::chrono::steady_clock::now() - since_ > std::chrono::minutes(2));
        CentrePointer();
        PressKey(SDLK_RETURN);  // the goal window
        Next(Stage::Answered);
        return false;
      case Stage::Answered:
        if (passes_ < 20) return false;
        Next(Stage::Running);
        return true;
      case Stage::Running:
        return true;
      case Stage::Failed:
        return false;
    }
    return false;
  }

  bool failed() const { return stage_ == Stage::Failed; }
  const char* failedAt() const { return failedAt_; }

 private:
  enum class Stage { Menu, Setup, Nation, Start, Starting, Answered, Running, Failed };

  static SinglePlayerSetupScreen* SetupScreen() {
    return TheFrontEndManager ? dynamic_cast<SinglePlayerSetupScreen*>(TheFrontEndManager->currentScreen) : nullptr;
  }
  void Next(Stage stage) {
    stage_ = stage;
    passes_ = 0;
    since_ = std::chrono::steady_clock::now();
  }
  bool Fail(bool now) {
    if (!now) return false;
    static const char* const kNames[] = {"menu", "setup", "nation", "start", "starting", "answered", "running", ""};
    failedAt_ = kNames[static_cast<int>(stage_)];
    stage_ = Stage::Failed;
    Quit();
    return false;
  }

  Stage stage_ = Stage::Menu;
  int passes_ = 0;
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
  const char* failedAt_ = "";
};

}  // namespace bench
