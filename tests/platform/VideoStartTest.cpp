// The window's video started early: only on an X display, kept from prompts until the window is
// shown, handed to the window (made hidden or not), and stopped again when no window comes.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DisplayBackend.h"
#include "platform/ErrorPrompt.h"
#include "platform/Process.h"
#include "platform/SdlMessages.h"
#include "platform/VideoStart.h"
#include "support/Xvfb.h"

namespace {

// Runs the steps in a child process with the environment given (an X server's display, say); the
// child's exit code is the number of the first step that failed, 0 when all passed.
int InChild(const char* driver, const std::string& display, int (*steps)()) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    if (display.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    _exit(steps());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The early start made and taken by a window, then the window gone.
int EarlyStartTakenByTheWindow() {
  platform::StartVideoEarly();
  // Before the window a prompt takes the configured answer, as when nothing was started, from the
  // start on, while the start's own thread may still run.
  if (!platform::VideoWaitsForWindow() || !platform::IsHeadless()) return 2;
  platform::WaitForEarlyVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 1;
  if (!platform::VideoWaitsForWindow() || !platform::IsHeadless()) return 2;
  std::string error;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 3;
  }
  if (platform::VideoWaitsForWindow() || platform::IsHeadless()) return 4;
  // Taken: the end of the start-up no longer stops it.
  platform::EndEarlyVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 5;
  window.reset();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return 6;
  return 0;
}

// The one window SDL has open.
SDL_Window* OpenWindow() {
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// A window made hidden and taken over: prompts stay off the display until it is shown, and then
// it shows the picture. The window is made on the early start's own thread, as the start-up
// makes it, or after the start, on the program's thread.
int HiddenWindowShownLater(bool madeBesideTheStart) {
  std::unique_ptr<platform::DisplayBackend> window;
  const auto make = [&window] {
    window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, nullptr, true);
  };
  if (madeBesideTheStart) {
    platform::StartVideoEarly(make);
    platform::WaitForEarlyVideo();
  } else {
    platform::StartVideoEarly();
    make();
  }
  if (!window) return 1;
  SDL_Window* w = OpenWindow();
  if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0) return 2;
  if (!platform::VideoWaitsForWindow() || !platform::IsHeadless()) return 3;
  // Taken by the window: the end of the start-up does not stop it under the window.
  platform::EndEarlyVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 4;
  window->Show();
  if ((SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) == 0) return 5;
  if (platform::VideoWaitsForWindow() || platform::IsHeadless()) return 6;
  std::vector<uint16_t> picture(1024 * 768, 0x07E0);
  if (!window->Present(picture.data(), 2048, 1024, 768)) return 7;
  qortest::ShownWindow shown;
  if (!qortest::ReadShownWindow(w, shown) || shown.pixels.empty() ||
      shown.At(shown.width / 2, shown.height / 2) != qortest::Widened565(0x07E0))
    return 8;
  window.reset();
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? 9 : 0;
}

// A window made hidden and gone before it was shown leaves nothing waiting.
int HiddenWindowGoneUnshown() {
  platform::StartVideoEarly();
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, nullptr, true);
  if (!window) return 1;
  window.reset();
  if (platform::VideoWaitsForWindow() || SDL_WasInit(SDL_INIT_VIDEO) != 0) return 2;
  platform::EndEarlyVideo();
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? 3 : 0;
}

// The early start made, and the start-up ended before its window.
int EarlyStartEndedWithoutAWindow() {
  platform::StartVideoEarly();
  platform::WaitForEarlyVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !platform::VideoWaitsForWindow()) return 1;
  platform::EndEarlyVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || platform::VideoWaitsForWindow() || !platform::IsHeadless())
    return 2;
  // A second end changes nothing.
  platform::EndEarlyVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return 3;
  return 0;
}

// Nothing is started early; the window starts the video itself.
int NothingStartedEarly() {
  platform::StartVideoEarly();
  platform::WaitForEarlyVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || platform::VideoWaitsForWindow()) return 1;
  if (!platform::IsHeadless()) return 2;
  platform::EndEarlyVideo();
  std::string error;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
  if (!window) return 3;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 4;
  window.reset();
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? 5 : 0;
}
// A desktop in a UTF-8 locale, with a home of its own: a compose table there when given. The
// home is the caller's to remove.
std::filesystem::path UseUtf8Desktop(const char* ownComposeTable) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("qor-compose-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  if (ownComposeTable) std::ofstream(home / ".XCompose") << ownComposeTable;
  setenv("HOME", home.c_str(), 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("XCOMPOSEFILE");
  unsetenv("XMODIFIERS");
  return home;
}

// The character the game's window gets for a dead acute and an e typed on the X display, 0 when
// none came in time; -1 when the keys could not be typed.
int TypeDeadAcuteAndE() {
  // The keys' symbols (the X keyboard's dead acute and e).
  constexpr unsigned long kDeadAcute = 0xfe51, kE = 0x65;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565);
  if (!window) return -1;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (!qortest::PressKeys(OpenWindow(), {kDeadAcute, kE})) return -1;
  for (int i = 0; i < 200; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      platform::WindowMessage messages[platform::kMaxMessagesPerEvent];
      const int n = platform::TranslateSdlEvent(e, messages);
      for (int m = 0; m < n; ++m)
        if (messages[m].message == platform::WM_CHAR) return static_cast<int>(messages[m].wParam);
    }
    SDL_Delay(10);
  }
  return 0;
}

// The exit code of a shell running the command, started as the game starts programs; -1 when it
// could not be started or did not end in time.
int ShellExitCode(const char* command) {
  const int64_t shell = platform::StartProcess("/bin/sh", {"sh", "-c", command}, "");
  uint32_t code = platform::kStillActive;
  for (int i = 0;
       i < 500 && shell && platform::GetProcessExitCode(shell, code) && code == platform::kStillActive; ++i)
    SDL_Delay(10);
  return shell && code != platform::kStillActive ? static_cast<int>(code) : -1;
}

// On a UTF-8 desktop the early start opens the input method the game's letters are typed with;
// the programs the game starts get the environment it was started with.
int DeadKeyTypesTheLatinLetter() {
  const auto home = UseUtf8Desktop(nullptr);
  platform::StartVideoEarly();
  platform::WaitForEarlyVideo();
  std::filesystem::remove_all(home);
  if (ShellExitCode("test -z \"$LC_ALL\" && test \"$LANG\" = C.UTF-8") != 0) return 1;
  if (TypeDeadAcuteAndE() != 0xE9) return 2;
  return 0;
}

// A player's own compose table is read as the player wrote it, in the player's locale.
int OwnComposeTableIsKept() {
  // The letter as the UTF-8 locale writes it: read in any other locale it would be two.
  const auto home = UseUtf8Desktop("<dead_acute> <e> : \"\303\250\"\n");
  platform::StartVideoEarly();
  platform::WaitForEarlyVideo();
  std::filesystem::remove_all(home);
  if (TypeDeadAcuteAndE() != 0xE8) return 1;
  return 0;
}

TEST(VideoStart, TheDummyDriverStartsNothingEarly) {
  EXPECT_EQ(InChild("dummy", ":0", NothingStartedEarly), 0);
  EXPECT_EQ(InChild("dummy", "", NothingStartedEarly), 0);
}

TEST(VideoStart, NoDisplayStartsNothingEarly) {
  // Without a display the X driver would fail: there is no window to make then, early or not.
  EXPECT_EQ(InChild("x11", "",
                    [] {
                      platform::StartVideoEarly();
                      platform::WaitForEarlyVideo();
                      return SDL_WasInit(SDL_INIT_VIDEO) != 0 || platform::VideoWaitsForWindow() ? 1 : 0;
                    }),
            0);
}

TEST(VideoStart, AnXDisplayStartsEarlyAndTheWindowTakesIt) {
  qortest::Xvfb server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not available";
  EXPECT_EQ(InChild("x11", server.display(), EarlyStartTakenByTheWindow), 0) << "see the step in the source";
  EXPECT_EQ(InChild("x11", server.display(), EarlyStartEndedWithoutAWindow), 0)
      << "see the step in the source";
}

TEST(VideoStart, AWindowMadeHiddenKeepsPromptsOffTheDisplayUntilShown) {
  qortest::Xvfb server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not available";
  EXPECT_EQ(InChild("x11", server.display(), [] { return HiddenWindowShownLater(false); }), 0)
      << "see the step in the source";
  EXPECT_EQ(InChild("x11", server.display(), [] { return HiddenWindowShownLater(true); }), 0)
      << "see the step in the source";
  EXPECT_EQ(InChild("x11", server.display(), HiddenWindowGoneUnshown), 0) << "see the step in the source";
}

TEST(VideoStart, ADeadKeyAndALetterTypeTheAccentedLetterOnX) {
  qortest::Xvfb server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not available";
  EXPECT_EQ(InChild("x11", server.display(), DeadKeyTypesTheLatinLetter), 0) << "see the step in the source";
  EXPECT_EQ(InChild("x11", server.display(), OwnComposeTableIsKept), 0) << "see the step in the source";
}

}  // namespace
