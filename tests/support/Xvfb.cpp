#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "support/Xvfb.h"

namespace qortest {

bool ReadShownWindow(SDL_Window* window, ShownWindow& out) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  XSync(d, False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return false;
  const Window root = DefaultRootWindow(d);
  Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(d, info.info.x11.window, root, 0, 0, &x, &y, &child);
  XWindowAttributes screen;
  XGetWindowAttributes(d, root, &screen);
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

}  // namespace qortest
