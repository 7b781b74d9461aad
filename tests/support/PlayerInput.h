#pragma once
// What a player does to the running program, put on SDL's event queue: clicks, keys, closing
// the window, moving the pointer. Free of the test framework, so that the benchmarks that run
// the whole program act the same way.
#include <SDL.h>

#include <cstdint>
#include <cstdio>

namespace qortest {

struct PlayerInput {
  // Where a point of the picture lies in the window, for a program that shows the picture
  // scaled; none: the window shows it at its own size.
  static inline void (*toWindow)(int& x, int& y) = nullptr;

  // What closing the window sends.
  static void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }

  static void PushMouseButton(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  static void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }

  // A key pressed and let go.
  static void PressKey(SDL_Keycode key) {
    PushKey(key, true);
    PushKey(key, false);
  }

  // Half of a speed-up as a player gives it, a call a pass apart: Ctrl held and '+' pressed,
  // then Ctrl let go; the game speed goes up a step with each pair. Counts the halves.
  static void SpeedUpHalf(int& halves) {
    if (halves++ % 2 == 0) {
      PushKey(SDLK_LCTRL, true);
      PressKey(SDLK_KP_PLUS);
    } else {
      PushKey(SDLK_LCTRL, false);
    }
  }

  static void Click(int x, int y) {
    if (toWindow) toWindow(x, y);
    PushMouseButton(x, y, true);
    PushMouseButton(x, y, false);
  }

  // Two clicks of the left button in quick succession.
  static void DoubleClick(int x, int y) {
    if (toWindow) toWindow(x, y);
    PushMouseButton(x, y, true);
    PushMouseButton(x, y, false);
    PushMouseButton(x, y, true, SDL_BUTTON_LEFT, 2);
    PushMouseButton(x, y, false, SDL_BUTTON_LEFT, 2);
  }

  // The pointer moved to a point and the right button clicked there.
  static void RightClick(int x, int y) {
    if (toWindow) toWindow(x, y);
    MovePointer(x, y);
    PushMouseButton(x, y, true, SDL_BUTTON_RIGHT);
    PushMouseButton(x, y, false, SDL_BUTTON_RIGHT);
  }

  // What the keyboard types into the focused text field.
  static void TypeText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
  }

  // The program's window; none before start-up opened it.
  static SDL_Window* Window() {
    for (Uint32 id = 1; id < 100000; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }

  // The player moves the pointer to a point of the window (window units).
  static void MovePointer(int x, int y) {
    if (SDL_Window* w = Window()) SDL_WarpMouseInWindow(w, x, y);
  }

  // The pointer rests over the middle of the window, away from the edges that scroll the map.
  static void CentrePointer() {
    SDL_Window* w = Window();
    if (!w) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    SDL_WarpMouseInWindow(w, width / 2, height / 2);
  }
};

}  // namespace qortest
