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

// The player's own compose table, when there is one: it is written for the player's locale.
bool HasOwnComposeTable() {
  if (std::getenv("XCOMPOSEFILE")) return true;
  const char* home = std::getenv("HOME");
  struct stat file;
  return home && *home && stat((std::string(home) + "/.XCompose").c_str(), &file) == 0;
}

// The input method SDL opens on X reads the whole compose table of the locale it is opened in:
// in a UTF-8 locale half a megabyte of sequences, nearly all of them for characters beyond the
// Latin-1 ones the game takes (SdlMessages). Opened in the C locale it reads the Latin-1 table,
// which gives those characters, by dead key or compose key, at a small part of the cost. Only
// while the program has one thread, as the environment changes meanwhile.
class LatinInputMethodScope {
 public:
  LatinInputMethodScope() : changed_(!HasOwnComposeTable()) {
    if (!changed_) return;
    const char* all = std::getenv("LC_ALL");
    hadBefore_ = all != nullptr;
    if (all) before_ = all;
    setenv("LC_ALL", "C", 1);
  }
  ~LatinInputMethodScope() {
    if (!changed_) return;
    if (hadBefore_)
      setenv("LC_ALL", before_.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }
  LatinInputMethodScope(const LatinInputMethodScope&) = delete;
  LatinInputMethodScope& operator=(const LatinInputMethodScope&) = delete;

 private:
  bool changed_;
  bool hadBefore_ = false;
  std::string before_;
};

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
  const LatinInputMethodScope latin;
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
