/*
 * Reads back from the X server what a window shows, and types into it as another client would.
 * Both functions unwrap the X display and window from the SDL window and answer false for a null
 * window or one not on X11. Reading uses SDL's own connection, while typing opens a second one
 * that has to be closed on each way out.
 */
#include "support/Xvfb.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace qortest {

bool ReadShownWindow(SDL_Window* window, ShownWindow& out) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  // Requests still queued on this connection must be done before the screen is read, or the
  // picture could lack the last drawing.
  XSync(d, False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return false;
  const Window root = DefaultRootWindow(d);
  Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(d, info.info.x11.window, root, 0, 0, &x, &y, &child);
  XWindowAttributes screen;
  XGetWindowAttributes(d, root, &screen);
  // XGetImage fails on a rectangle that leaves the screen, so the window is clipped first: at x =
  // -10 with width 100, left is 0, right is 90 and the width read is 90, while out.x stays -10.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + a.width, screen.width), bottom = std::min(y + a.height, screen.height);
  if (right <= left || bottom <= top) return false;
  XImage* image = XGetImage(d, root, left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (!image) return false;
  out.x = x;
  out.y = y;
  out.width = right - left;
  out.height = bottom - top;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int py = 0; py < out.height; ++py)
    for (int px = 0; px < out.width; ++px)
      out.pixels[static_cast<size_t>(py) * out.width + px] =
          static_cast<uint32_t>(XGetPixel(image, px, py)) & 0xFFFFFF;
  XDestroyImage(image);
  return true;
}

bool PressKeys(SDL_Window* window, const std::vector<unsigned long>& symbols) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // A connection of its own, as another program typing would have.
  Display* d = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!d) return false;
  const Window target = info.info.x11.window;
  int low = 0, high = 0;
  XDisplayKeycodes(d, &low, &high);
  std::vector<KeyCode> codes;
  int spare = high;
  for (const unsigned long symbol : symbols) {
    KeyCode code = XKeysymToKeycode(d, symbol);
    if (code == 0) {
      // The highest keys without a symbol, one for each symbol missing.
      int per = 0;
      KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &per);
      // The search goes on from where the last missing symbol stopped, so a key handed out is not
      // considered again. A key counts as free only when all of its per symbols are empty.
      for (; spare >= low; --spare) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(spare - low) * per + i] == NoSymbol;
        if (empty) break;
      }
      XFree(map);
      if (spare < low) {
        XCloseDisplay(d);
        return false;
      }
      KeySym given = symbol;
      XChangeKeyboardMapping(d, spare, 1, &given, 1);
      code = static_cast<KeyCode>(spare--);
    }
    codes.push_back(code);
  }
  XSetInputFocus(d, target, RevertToParent, CurrentTime);
  XSync(d, False);
  // The window takes in the changed keyboard and its focus before the keys come.
  for (int i = 0; i < 20; ++i) {
    // Twenty rounds with 10 ms each give SDL about 200 ms to read the server's notices.
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  for (const KeyCode code : codes)
    for (const int type : {KeyPress, KeyRelease}) {
      XEvent e{};
      e.xkey.type = type;
      e.xkey.display = d;
      e.xkey.window = target;
      e.xkey.root = DefaultRootWindow(d);
      e.xkey.same_screen = True;
      e.xkey.keycode = code;
      XSendEvent(d, target, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

}  // namespace qortest
