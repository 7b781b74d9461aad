#include "shell/MainWindow.h"

#include <deque>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/PriorityList.h"
#include "engine/Display.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "platform/DisplayBackend.h"
#include "platform/MessageBox.h"
#include "shell/AppWindow.h"
#include "shell/FrontEndManager.h"
#include "shell/FrontEndScreen.h"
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
  // The game draws its own cursor over the picture.
  MainWindow->ShowSystemCursor(false);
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

CKQEvent* MakeInputEvent(uint16_t type, const TypedId& receiver) {
  auto* event = new InputEvent(type, receiver);
  // Input never travels: it runs on this machine only.
  event->sendFlag = 0;
  event->localFlag = 1;
  return event;
}

namespace {

// Queues a mouse event for the next frame.
void QueueMouseEvent(uint16_t type, uint32_t flags, int32_t x, int32_t y) {
  auto* event = static_cast<InputEvent*>(MakeInputEvent(type, kBroadcastId));
  event->Record().keyValue = flags;
  event->Record().x = static_cast<uint32_t>(x);
  event->Record().y = static_cast<uint32_t>(y);
  TheScheduler->QueueInput(event);
}

int32_t PointX(uint32_t lParam) { return static_cast<int16_t>(platform::LowWord(lParam)); }
int32_t PointY(uint32_t lParam) { return static_cast<int16_t>(platform::HighWord(lParam)); }

// PENDING(input): the input handler's mouse-suppressed flag.
bool MouseFree() { return true; }

}  // namespace

intptr_t MainWindowProc(void* /*window*/, uint32_t message, uint32_t wParam, uint32_t lParam) {
  switch (message) {
    case platform::WM_LBUTTONDOWN:
      // PENDING(sound): a click stops the intro video.
      if (TheGameTimer && MouseFree()) QueueMouseEvent(kMouseLeftDown, wParam, PointX(lParam), PointY(lParam));
      return 0;
    case platform::WM_LBUTTONUP:
      if (TheGameTimer && MouseFree()) QueueMouseEvent(kMouseLeftUp, wParam, PointX(lParam), PointY(lParam));
      return 0;
    case platform::WM_LBUTTONDBLCLK:
      if (TheGameTimer && MouseFree()) QueueMouseEvent(kMouseLeftDoubleClick, wParam, PointX(lParam), PointY(lParam));
      return 0;
    case platform::WM_RBUTTONDOWN:
      if (TheGameTimer && MouseFree()) QueueMouseEvent(kMouseRightDown, wParam, PointX(lParam), PointY(lParam));
      return 0;
    case platform::WM_RBUTTONUP:
      if (TheGameTimer && MouseFree()) QueueMouseEvent(kMouseRightUp, wParam, PointX(lParam), PointY(lParam));
      return 0;
    case platform::WM_MOUSEWHEEL:
      if (TheGameTimer && MouseFree()) {
        // Whole notches; the pointer as the window sees it.
        const int32_t steps = static_cast<int16_t>(platform::HighWord(wParam)) / platform::WHEEL_DELTA;
        int x = 0, y = 0;
        if (MainWindow) MainWindow->CursorPos(x, y);
        QueueMouseEvent(kMouseWheel, static_cast<uint32_t>(steps), x - Display::presentRect.left,
                        y - Display::presentRect.top);
      }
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
      if (TheGameTimer) {
        if (wParam) {
          TheGameTimer->Resume();
          if (!WindowedFlag) Display::RestoreAfterActivation();
        } else if (!WindowedFlag) {
          TheGameTimer->Stop();
        }
      }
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
  GameTimer::Shutdown();
  // PENDING(user settings): UserSettings::Save writes config.kq.
  delete TheUserSettings;
  TheUserSettings = nullptr;
  delete TheGameSession;
  TheGameSession = nullptr;
  // PENDING(sound): the music player; the game-speed control, voice capture and intro video.
  if (TheFrontEndManager) TheFrontEndManager->Shutdown();
  delete TheFrontEndManager;
  TheFrontEndManager = nullptr;
  // PENDING(sound): the sound device. PENDING(map): Map::Shutdown and the map view.
  delete TheGameScreen;
  TheGameScreen = nullptr;
  FreeFrontEndShadows();
  delete AnimationList;
  AnimationList = nullptr;
  // PENDING(fonts): the font dictionary and the image cache.
  Display::Shutdown();
  DeleteAllPalettes();
  // PENDING(input, network): the input handler and the network owner.
}
