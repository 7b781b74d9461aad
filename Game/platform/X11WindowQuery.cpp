#include "platform/X11WindowQuery.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <initializer_list>

#include "platform/X11ErrorTrap.h"

namespace platform {
namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

bool Lookup(SDL_Window* window, X11Window& out) {
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  out.display = info.info.x11.display;
  out.window = info.info.x11.window;
  return out.display && out.window;
}

// The window a window property names, 0 when it names none.
Window WindowProperty(Display* d, Window from, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window value = 0;
  if (XGetWindowProperty(d, from, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data)
    value = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return value;
}

}  // namespace

bool X11WindowQuery::IsX11(SDL_Window* window) {
  X11Window x;
  return Lookup(window, x);
}

bool X11WindowQuery::RealSize(SDL_Window* window, int& w, int& h) {
  X11Window x;
  if (!Lookup(window, x)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display, x.window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
    return false;
  w = attributes.width;
  h = attributes.height;
  return true;
}

bool X11WindowQuery::CanBeFullScreen(SDL_Window* window) {
  X11Window x;
  if (!Lookup(window, x)) return false;
  Display* d = x.display;
  // One question to the server for the three names (none when a name was never made).
  char* names[] = {const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_SUPPORTED"),
                   const_cast<char*>("_NET_WM_STATE_FULLSCREEN")};
  Atom atoms[3] = {None, None, None};
  XInternAtoms(d, names, 3, True, atoms);
  const Atom check = atoms[0], supported = atoms[1], fullScreen = atoms[2];
  if (check == None || supported == None || fullScreen == None) return false;
  const Window root = DefaultRootWindow(d);
  // A running manager names its check window on the root, and the window names itself.
  const Window manager = WindowProperty(d, root, check);
  if (!manager) return false;
  {
    // A check window a manager left behind may be gone.
    X11ErrorTrap trap(d);
    if (WindowProperty(d, manager, check) != manager || trap.Failed()) return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_ATOM && format == 32 && data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullScreen;
  }
  if (data) XFree(data);
  return found;
}

bool X11WindowQuery::HasDirectRendering(SDL_Window* window) {
  X11Window x;
  if (!Lookup(window, x)) return false;
  // One question for the server's whole list rather than one for each name.
  int count = 0;
  char** extensions = XListExtensions(x.display, &count);
  bool found = false;
  for (int i = 0; i < count && !found; ++i)
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) found = found || std::strcmp(extensions[i], name) == 0;
  if (extensions) XFreeExtensionList(extensions);
  return found;
}

}  // namespace platform
