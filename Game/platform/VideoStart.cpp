#include "platform/VideoStart.h"

#include <SDL.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/LargeBuffers.h"
#include "platform/ProgramEnvironment.h"

namespace platform {
namespace {

// Set by the early start, cleared when the window is shown or the start-up ends; read by a prompt
// on any thread.
std::atomic<bool> g_waiting{false};
// Started early and not yet taken by a window: the start-up's to stop. Written by the early
// start's thread, read by the others once it has been joined.
bool g_early = false;
// The early start's own thread, until the program's thread joins it.
std::thread g_starting;
thread_local bool t_onStartingThread = false;
// The environment the video start reads has been set for the program's run; with the C locale for
// the input method.
bool g_prepared = false;
bool g_latinInputMethod = false;

// SDL's start asks for the desktop's message bus. Where none is named or at its usual place,
// the bus library would start a program to launch one for the X display, which costs a process
// start and gains nothing: a new bus has no screen saver or input method on it.
bool LacksMessageBus() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat bus;
  return !std::getenv("DBUS_SESSION_BUS_ADDRESS") && std::getenv("DISPLAY") &&
         !(runtime && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0);
}

// The player's own compose table, when there is one: it is written for the player's locale.
bool HasOwnComposeTable() {
  if (std::getenv("XCOMPOSEFILE")) return true;
  const char* home = std::getenv("HOME");
  struct stat file;
  return home && *home && stat((std::string(home) + "/.XCompose").c_str(), &file) == 0;
}

// Only where SDL takes the X driver: named, or not named with an X display and no other.
bool ShowsOnX() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return std::strcmp(driver, "x11") == 0 && std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return std::getenv("DISPLAY") && !(wayland && *wayland);
}

// Once, while the program has one thread, for its whole run (the programs it starts get the
// environment it was started with): no message bus launched, and on X the C locale for the input
// method SDL opens. That reads the whole compose table of its locale: in a UTF-8 locale half a
// megabyte of sequences, nearly all of them for characters beyond the Latin-1 ones the game
// takes (SdlMessages); the C locale's table gives those, by dead key or compose key, at a small
// part of the cost. The game itself never takes a locale from the environment.
void PrepareEnvironment() {
  if (g_prepared) return;
  g_prepared = true;
  if (LacksMessageBus()) SetProgramVariable("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  g_latinInputMethod = ShowsOnX() && !HasOwnComposeTable();
  if (g_latinInputMethod) SetProgramVariable("LC_ALL", "C");
}

bool Start() {
  // The window's surface and the texture are whole-screen buffers.
  UseLargeBuffersForSdl();
  // The window's own pixels are the system's: SDL would otherwise put them in a texture of
  // an OpenGL renderer of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A window opened without the start-up (a test's) keeps the bus from being launched for the
  // start alone.
  const bool noBus = !g_prepared && LacksMessageBus();
  if (noBus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  return started;
}

}  // namespace

void StartVideoEarly(std::function<void()> then) {
  PrepareEnvironment();
  if (g_early || g_starting.joinable() || !ShowsOnX() || SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Prompts keep off the display from now on, while the thread starts it.
  g_waiting = true;
  auto start = [then = std::move(then)] {
    // A failed start is made again by the window, which tells its error.
    g_early = Start();
    if (!g_early)
      g_waiting = false;
    else if (then)
      then();
  };
  // SDL's video start sets the program's locale to the environment's while it opens the input
  // method. Beside the other steps only when that is the C locale, in which the program runs
  // anyway: in another, a number read meanwhile could take its comma for a decimal point.
  if (!g_latinInputMethod) {
    start();
    return;
  }
  try {
    g_starting = std::thread([start] {
      t_onStartingThread = true;
      start();
    });
  } catch (const std::system_error&) {
    // No thread to be had: started here.
    start();
  }
}

void WaitForEarlyVideo() {
  if (g_starting.joinable() && !t_onStartingThread) g_starting.join();
}

bool StartVideo() {
  WaitForEarlyVideo();
  if (g_early) {
    g_early = false;
    return true;
  }
  return Start();
}

void EndVideoWait() { g_waiting = false; }

void EndEarlyVideo() {
  WaitForEarlyVideo();
  if (!g_early) return;
  g_early = false;
  g_waiting = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool VideoWaitsForWindow() { return g_waiting; }

}  // namespace platform
