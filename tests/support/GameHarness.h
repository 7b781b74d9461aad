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
#include "engine/VideoPlayer.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "platform/TickSource.h"
#include "shell/FrontEndManager.h"
#include "shell/FrontEndScreen.h"
#include "shell/MainLoop.h"
#include "shell/Services.h"
#include "shell/StartUp.h"
#include "support/DataFolder.h"
#include "support/HintsOff.h"
#include "support/PlayerInput.h"
#include "support/TestDir.h"
#include "ui/MessageCenter.h"
#include "world/Map.h"
#include "world/Minimap.h"

namespace qortest {

class GameHarness : public PlayerInput {
 public:
  static constexpr uint32_t kAdjacencySize = kDataFolderAdjacencySize;

  explicit GameHarness(const std::filesystem::path& root) : root_(root) { MakeDataFolder(root_); }

  ~GameHarness() {
    SetMainLoopPassHook(nullptr);
    SetMainLoopPauses(true);
    SetFrameDrawFilter(nullptr);
    SetFramePacing(true);
    VideoPlayer::SetDefaultPacing(true);
    VideoPlayer::SetScreenFrameObserver(nullptr);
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
    if (!hintsAtStart) TurnHintsOff(root_);
    if (caughtAgentsInLog) LogCaughtAgentReports(root_);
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
    SetMainLoopPauses(pausePasses);
    SetFrameDrawFilter(drawFrame);
    SetFramePacing(pacedFrames);
    VideoPlayer::SetDefaultPacing(pacedFilm);
    const int result = WinMain(nullptr, nullptr, commandLine.c_str(), 1);
    SetMainLoopPassHook(nullptr);
    SetGameTimerTickSource(nullptr);
    SetMainLoopPauses(true);
    SetFrameDrawFilter(nullptr);
    SetFramePacing(true);
    return result;
  }

  // A click on the minimap at a map point, which centres the map there; false without one.
  static bool ClickMinimapAt(int32_t mapX, int32_t mapY) {
    const Minimap* minimap = TheMap ? TheMap->GetMinimap() : nullptr;
    if (!minimap) return false;
    Click(8 + mapX * minimap->GetWidth() / kMapWidth, 664 + mapY * minimap->GetHeight() / kMapHeight);
    return true;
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
  // Unless unset, the player has set the reports of other countries' caught agents to the log:
  // the computer's spies raise no boxes at random over what a test clicks.
  bool caughtAgentsInLog = true;
  platform::ManualTickSource ticks;
  // For a run that looks at the model alone, on the manual clock (a long game): unset, the
  // passes follow each other without the program's pause; drawFrame, when set, is asked before
  // each game frame whether to draw it (answer true while the test reads the picture or clicks
  // a window that lays itself out as it is drawn). Both save most of such a run's time.
  bool pausePasses = true;
  std::function<bool()> drawFrame;
  // Set, the game frames in which the clock ran come no more often than the program's own
  // pacing lets them; unset (the default), every frame is drawn, so that a test without pauses
  // reads each frame's picture.
  bool pacedFrames = false;
  // Set, the intro film plays in its own time; unset (the default), its frames follow each
  // other at once, so that a run does not wait for it.
  bool pacedFilm = false;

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
