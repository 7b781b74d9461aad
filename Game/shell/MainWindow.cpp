#include "shell/MainWindow.h"

#include <deque>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/PriorityList.h"
#include "engine/Display.h"
#include "engine/Palette.h"
#include "platform/DisplayBackend.h"
#include "platform/MessageBox.h"
#include "shell/AppWindow.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/MainLoop.h"
#include "shell/StartUp.h"
#include "ui/GameScreen.h"
#include "ui/UserSettings.h"

namespace {

std::deque<platform::WindowMessage> g_posted;
std::unique_ptr<platform::DisplayBackend> g_window;

}  // namespace

int CreateMainWindow() {
  std::string error;
  // The picture is always ScreenWidth x ScreenHeight; full screen scales it to the
  // desktop, a window is exactly that size.
  g_window = platform::CreateSdlDisplayBackend("Qor 2", static_cast<int>(ScreenWidth),
                                               static_cast<int>(ScreenHeight), platform::kMasks565, &error);
  if (!g_window) {
    SaveDebugLog("Window: %s\r\n", error.c_str());
    platform::ShowMessageBox("Halvane Ostrum", "Error Creating Window!");
    return 0;
  }
  MainWindow = g_window.get();
  MainWindow->ShowSystemCursor(WindowedFlag != 0);
  return 1;
}

bool PeekMainMessage(platform::WindowMessage& out) {
  if (!g_posted.empty()) {
    out = g_posted.front();
    g_posted.pop_front();
    return true;
  }
  return MainWindow && platform::PollWindowMessage(out);
}

void PostMainMessage(const platform::WindowMessage& message) { g_posted.push_back(message); }

void PostQuitMessage(uint32_t exitCode) { PostMainMessage({WM_QUIT, exitCode, 0}); }

void DestroyMainWindow() {
  // Files closed during the shutdown pump messages; a second close request must not
  // shut down twice.
  static bool destroying = false;
  if (!MainWindow || destroying) return;
  destroying = true;
  MainWindowProc(MainWindow, WM_DESTROY, 0, 0);
  destroying = false;
  MainWindow = nullptr;
  g_window.reset();
}

void ReleaseMainWindow() {
  MainWindow = nullptr;
  g_window.reset();
  g_posted.clear();
}

intptr_t DispatchMainMessage(const platform::WindowMessage& m) {
  // What the default window procedure does with a close request.
  if (m.message == platform::WM_CLOSE) {
    DestroyMainWindow();
    return 0;
  }
  return MainWindowProc(MainWindow, m.message, m.wParam, m.lParam);
}

intptr_t MainWindowProc(void* /*window*/, uint32_t message, uint32_t wParam, uint32_t /*lParam*/) {
  switch (message) {
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONUP:
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
    case platform::WM_MOUSEWHEEL:
      // PENDING(input, scheduler): stop the intro video; queue the mouse event as input.
      return 0;
    case platform::WM_KEYDOWN:
    case platform::WM_SYSKEYDOWN:
    case platform::WM_CHAR:
    case platform::WM_KEYUP:
    case platform::WM_SYSKEYUP:
      // PENDING(input): hand the key to the input handler.
      return 0;
    case platform::WM_ACTIVATEAPP:
      AppActiveFlag = static_cast<int32_t>(wParam);
      // PENDING(timer): resume or stop the game clock; restore the display in full screen.
      return 0;
    case WM_MOVING:
      return 0;
    case MM_MCINOTIFY:
      return wParam;
    case WM_DESTROY:
    case WM_QUIT:
      ShutdownGame();
      PostQuitMessage(0);
      ShuttingDown = 1;
      return 0;
    default:
      return 0;
  }
}

void ShutdownGame() {
  // PENDING(timer): GameTimer::Shutdown.
  // PENDING(user settings): UserSettings::Save writes config.kq.
  delete TheUserSettings;
  TheUserSettings = nullptr;
  delete TheGameSession;
  TheGameSession = nullptr;
  // PENDING(sound): the music player; the game-speed control, voice capture and intro video.
  // PENDING(front end): FrontEndManager::Shutdown deletes its current screen.
  if (TheFrontEndManager) TheFrontEndManager->active = false;
  delete TheFrontEndManager;
  TheFrontEndManager = nullptr;
  // PENDING(sound): the sound device. PENDING(map): Map::Shutdown and the map view.
  delete TheGameScreen;
  TheGameScreen = nullptr;
  ReleaseFrontEndPictures();
  delete AnimationList;
  AnimationList = nullptr;
  // PENDING(fonts): the font dictionary and the image cache.
  Display::Shutdown();
  DeleteAllPalettes();
  // PENDING(input, network): the input handler and the network owner.
}
