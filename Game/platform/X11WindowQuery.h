#pragma once
// What the X server itself says about an SDL window, where SDL's own idea may be a wish: the
// size the window really has, whether a window manager will give it the whole screen, and
// whether the server can draw with the graphics card. On any other video driver every answer
// is "no" and sizes are left alone.
struct SDL_Window;

namespace platform {

class X11WindowQuery {
 public:
  // Whether the window is shown by SDL's X11 driver.
  static bool IsX11(SDL_Window* window);
  // The window's size as the server has it; false (w and h untouched) when it cannot tell.
  static bool RealSize(SDL_Window* window, int& w, int& h);
  // A window manager runs that takes requests for the full-screen state; without one, a
  // request for it changes nothing on the screen.
  static bool CanBeFullScreen(SDL_Window* window);
  // The server offers direct rendering to a graphics card; without it OpenGL is drawn by a
  // software rasterizer.
  static bool HasDirectRendering(SDL_Window* window);
};

}  // namespace platform
