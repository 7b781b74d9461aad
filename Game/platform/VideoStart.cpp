#include "platform/VideoStart.h"

#include <SDL.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/LargeBuffers.h"

namespace platform {
namespace {

// Set by the early start, cleared when the window is shown or the start-up ends; read by a prompt
// on any thread.
std::atomic<bool> g_waiting{false};
// Started early and not yet taken by a window: the start-up's to stop.
bool g_early = false;

bool Start() {
  // The window's surface and the texture are whole-screen buffers.
  UseLargeBuffersForSdl();
  // The window's own pixels are the system's: SDL would otherwise put them in a texture of
  // an OpenGL renderer of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL's start asks for the desktop's message bus. Where none is named or at its usual place,
  // the bus library would start a program to launch one for the X display, which costs a
  // process start and gains nothing: a new bus has no screen saver or input method on it.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat bus;
  const bool noBus = !std::getenv("DBUS_SESSION_BUS_ADDRESS") && std::getenv("DISPLAY") &&
                     !(runtime && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0);
  if (noBus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  return started;
}

// Only where SDL takes the X driver: named, or not named with an X display and no other.
bool ShowsOnX() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return std::strcmp(driver, "x11") == 0 && std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return std::getenv("DISPLAY") && !(wayland && *wayland);
}

}  // namespace

void StartVideoEarly() {
  if (g_early || !ShowsOnX() || SDL_WasInit(SDL_INIT_VIDEO)) return;
  // A failed start is made again by the window, which tells its error.
  g_early = Start();
  g_waiting = g_early;
}

bool StartVideo() {
  if (g_early) {
    g_early = false;
    return true;
  }
  return Start();
}

void EndVideoWait() { g_waiting = false; }

void EndEarlyVideo() {
  if (!g_early) return;
  g_early = false;
  g_waiting = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool VideoWaitsForWindow() { return g_waiting; }

}  // namespace platform
