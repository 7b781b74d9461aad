#pragma once
// Runs the whole game in the test process: start-up, the main loop and shutdown, on a
// private copy of the sample data folder under SDL's dummy drivers. Actions run at the
// start of chosen main-loop passes; they inject input through SDL's event queue and
// read the back buffer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/UserSettings.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/MusicPlayer.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "platform/TickSource.h"
#include "shell/FrontEndManager.h"
#include "shell/FrontEndScreen.h"
#include "shell/MainLoop.h"
#include "shell/Services.h"
#include "shell/StartUp.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"
#include "ui/MessageCenter.h"
#include "world/Map.h"
#include "world/Minimap.h"

namespace qortest {

class GameHarness {
 public:
  static constexpr uint32_t kAdjacencySize = kDataFolderAdjacencySize;

  explicit GameHarness(const std::filesystem::path& root) : root_(root) { MakeDataFolder(root_); }

  ~GameHarness() {
    SetMainLoopPassHook(nullptr);
    SetGameTimerTickSource(nullptr);
    platform::SetDataRoot(".");
    platform::SetPromptHandler(nullptr);
    ModFolder[0] = '\0';
  }

  // Runs action at the start of main-loop pass n (from 1).
  void At(int pass, std::function<void()> action) { actions_[pass].push_back(std::move(action)); }

  // Waits for a condition rather than a pass: the steps run one after another, each once its
  // condition holds at the start of a pass and then settlePasses more passes have gone by
  // (a new front-end screen lets its first events pass by).
  void When(std::function<bool()> ready, std::function<void()> action, int settlePasses = 0) {
    steps_.push_back({std::move(ready), std::move(action), settlePasses});
  }
  // A step that waits for the front end to show the screen of that id.
  void WhenScreen(int32_t id, std::function<void()> action, int settlePasses = 8) {
    When([id] { return CurrentScreenId() == id; }, std::move(action), settlePasses);
  }
  // The steps not yet run; the first of them is the one waited for.
  size_t StepsLeft() const { return steps_.size() - nextStep_; }

  // The id of the front-end screen shown, -1 when none.
  static int32_t CurrentScreenId() {
    return TheFrontEndManager && TheFrontEndManager->currentScreen ? TheFrontEndManager->currentScreen->GetScreenId()
                                                                     : -1;
  }

  // What the keyboard types into the focused text field.
  static void TypeText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
  }

  // Runs the program with the command line; ends it with a close request after maxPasses
  // passes should nothing else have done so. Returns WinMain's result.
  int Run(const std::string& commandLine, int maxPasses = 400) {
    platform::SetDataRoot(root_.string());
    platform::ClearPathCache();
    promptsOverWindow = 0;
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts.push_back(text);
      if (MainWindow) ++promptsOverWindow;
      return platform::PromptAnswer::Ignore;
    });
    ResetProgramState();
    if (!hintsAtStart) TurnHintsOff();
    // The game clock runs only as the test ticks it.
    if (manualClock) SetGameTimerTickSource(&ticks);
    passes = 0;
    SetMainLoopPassHook([this, maxPasses] {
      ++passes;
      if (auto it = actions_.find(passes); it != actions_.end())
        for (auto& action : it->second) action();
      if (everyPass) everyPass();
      RunSteps();
      if (passes == maxPasses) PushQuit();
    });
    const int result = WinMain(nullptr, nullptr, commandLine.c_str(), 1);
    SetMainLoopPassHook(nullptr);
    SetGameTimerTickSource(nullptr);
    return result;
  }

  // What closing the window sends.
  static void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }

  static void PushMouseButton(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  static void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }

  // A key pressed and let go.
  static void PressKey(SDL_Keycode key) {
    PushKey(key, true);
    PushKey(key, false);
  }

  static void Click(int x, int y) {
    PushMouseButton(x, y, true);
    PushMouseButton(x, y, false);
  }

  // The pointer moved to a point and the right button clicked there.
  static void RightClick(int x, int y) {
    MovePointer(x, y);
    PushMouseButton(x, y, true, SDL_BUTTON_RIGHT);
    PushMouseButton(x, y, false, SDL_BUTTON_RIGHT);
  }

  // A click on the minimap at a map point, which centres the map there; false without one.
  static bool ClickMinimapAt(int32_t mapX, int32_t mapY) {
    const Minimap* minimap = TheMap ? TheMap->GetMinimap() : nullptr;
    if (!minimap) return false;
    Click(8 + mapX * minimap->GetWidth() / kMapWidth, 664 + mapY * minimap->GetHeight() / kMapHeight);
    return true;
  }

  // The program's window; none before start-up opened it.
  static SDL_Window* Window() {
    for (Uint32 id = 1; id < 100000; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }

  // The player moves the pointer to a point of the window (window units).
  static void MovePointer(int x, int y) {
    if (SDL_Window* w = Window()) SDL_WarpMouseInWindow(w, x, y);
  }

  // The pointer rests over the middle of the window, away from the edges that scroll the map.
  static void CentrePointer() {
    SDL_Window* w = Window();
    if (!w) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    SDL_WarpMouseInWindow(w, width / 2, height / 2);
  }

  // A copy of the back buffer, row by row, or nothing when there is none.
  static std::vector<uint16_t> BackBuffer(int* width = nullptr, int* height = nullptr) {
    CImage* buffer = Display::backBuffer;
    if (!buffer) return {};
    const int w = buffer->width, h = buffer->height;
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * h);
    const uint8_t* base = buffer->Lock();
    for (int y = 0; base && y < h; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * w], base + static_cast<size_t>(y) * buffer->pitch, w * 2u);
    buffer->Unlock();
    if (width) *width = w;
    if (height) *height = h;
    return pixels;
  }

  std::string ReadDataFile(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  const std::filesystem::path& root() const { return root_; }

  int passes = 0;
  std::vector<std::string> prompts;
  // How many of them came while the program's window was open.
  int promptsOverWindow = 0;
  // Set before Run: the game timer takes its ticks from `ticks` instead of a thread.
  bool manualClock = false;
  // Runs at the start of every pass, after that pass's actions.
  std::function<void()> everyPass;
  // Unless set, the player of this machine has turned the hints off: no hints window opens
  // when a game starts (config.kq's show-hints word is 0 before the program starts).
  bool hintsAtStart = false;
  platform::ManualTickSource ticks;

 private:
  // The program's globals as a fresh process has them.
  static void ResetProgramState() {
    WindowedFlag = 0;
    DebugFlag = 0;
    AppActiveFlag = 1;
    ShuttingDown = 0;
    MusicSwitchedOff = false;
    FrameGuard = 0;
    ModFolder[0] = '\0';
    ModPrefix[0] = '\0';
    // The message table as the program's start makes it.
    TheMessageCenter.BuildTable();
  }

  // The show-hints word of config.kq set to 0; a folder without the file gets the defaults.
  void TurnHintsOff() {
    constexpr size_t kShowHintsOffset = 738;
    const std::filesystem::path file = root_ / "config.kq";
    std::error_code error;
    if (std::filesystem::file_size(file, error) < kSettingsRecordSize || error) {
      UserSettings defaults;
      TheMessageCenter.StoreUserChoices(defaults);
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

  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
    int settlePasses = 0;
  };

  void RunSteps() {
    if (nextStep_ >= steps_.size()) return;
    Step& step = steps_[nextStep_];
    if (readySince_ < 0) {
      if (!step.ready()) return;
      readySince_ = passes;
    }
    if (passes - readySince_ < step.settlePasses) return;
    readySince_ = -1;
    ++nextStep_;
    // The action may add steps, which moves the vector.
    auto action = step.action;
    action();
  }

  std::filesystem::path root_;
  std::map<int, std::vector<std::function<void()>>> actions_;
  std::vector<Step> steps_;
  size_t nextStep_ = 0;
  int readySince_ = -1;
};

}  // namespace qortest
