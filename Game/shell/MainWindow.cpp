#include "shell/MainWindow.h"

#include <deque>
#include <memory>
#include <string>

#include "core/Log.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/VideoPlayer.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "platform/DisplayBackend.h"
#include "platform/MessageBox.h"
#include "platform/VideoStart.h"
#include "shell/FrontEndManager.h"
#include "shell/FrontEndScreen.h"
#include "shell/GameSession.h"
#include "shell/MainLoop.h"
#include "shell/Services.h"
#include "shell/StartUp.h"

namespace {

std::deque<platform::WindowMessage> g_posted;
std::unique_ptr<platform::DisplayBackend> g_window;
// Made hidden ahead of its place in the start-up, until CreateMainWindow shows it.
std::unique_ptr<platform::DisplayBackend> g_madeAhead;

// The picture is always ScreenWidth x ScreenHeight; full screen scales it to the desktop, a window
// is exactly that size.
std::unique_ptr<platform::DisplayBackend> OpenMainWindow(std::string* error, bool hidden, uint32_t width,
                                                         uint32_t height) {
  return platform::CreateSdlDisplayBackend("Qor 2", static_cast<int>(width), static_cast<int>(height),
                                           platform::kMasks565, error, hidden);
}

}  // namespace

void MakeMainWindowAhead(uint32_t width, uint32_t height) {
  // Only for the video started early, which keeps prompts from the display until the window is
  // shown; elsewhere the window is made in its place as before.
  if (g_window || g_madeAhead || !platform::VideoWaitsForWindow()) return;
  // A window that cannot be made here is tried again, and its failure told, in its place.
  g_madeAhead = OpenMainWindow(nullptr, true, width, height);
}

int CreateMainWindow() {
  // The window made ahead is there, or not, once the early start is done.
  platform::WaitForEarlyVideo();
  std::string error;
  if (g_madeAhead && g_madeAhead->ScreenWidth() == static_cast<int>(ScreenWidth) &&
      g_madeAhead->ScreenHeight() == static_cast<int>(ScreenHeight)) {
    g_window = std::move(g_madeAhead);
    g_window->Show();
  } else {
    g_madeAhead.reset();
    g_window = OpenMainWindow(&error, false, ScreenWidth, ScreenHeight);
  }
  if (!g_window) {
    SaveDebugLog("Window: %s\r\n", error.c_str());
    platform::ShowMessageBox("Halvane Ostrum", "Error Creating Window!");
    return 0;
  }
  MainWindow = g_window.get();
  // Hidden over the full screen; a window keeps the desktop's pointer.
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
  g_madeAhead.reset();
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

namespace {

void StopIntroVideo() {
  if (TheVideoPlayer && TheVideoPlayer->IsPlaying()) {
    TheVideoPlayer->Stop();
    TheVideoPlayer->playing = 0;
  }
}

bool IntroVideoPlays() { return TheVideoPlayer && TheVideoPlayer->IsPlaying(); }

}  // namespace

intptr_t MainWindowProc(void* /*window*/, uint32_t message, uint32_t wParam, uint32_t lParam) {
  switch (message) {
    case platform::WM_LBUTTONDOWN:
      StopIntroVideo();
      Input::OnWindowMessage({message, wParam, lParam});
      return 0;
    case platform::WM_LBUTTONUP:
      // The release of the click that stopped the film goes no further.
      if (IntroVideoPlays()) {
        StopIntroVideo();
        return 0;
      }
      Input::OnWindowMessage({message, wParam, lParam});
      return 0;
    case platform::WM_KEYUP:
    case platform::WM_SYSKEYUP:
      if (wParam == platform::VK_ESCAPE) StopIntroVideo();
      Input::OnWindowMessage({message, wParam, lParam});
      return 0;
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
    case platform::WM_MOUSEWHEEL:
    case platform::WM_KEYDOWN:
    case platform::WM_SYSKEYDOWN:
    case platform::WM_CHAR:
      Input::OnWindowMessage({message, wParam, lParam});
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
      StopIntroVideo();
      ShutdownGame();
      PostQuitMessage(0);
      ShuttingDown = 1;
      return 0;
    default:
      return 0;
  }
}

void ShutdownGame() { ShutdownServices(); }
