/*
 * Turns SDL's events into Win32-style window messages for the game. PollWindowMessage takes events
 * from SDL, and TranslateSdlEvent turns each into no message, one or several, which wait in a
 * queue and are handed out one at a time in order. Mouse positions pass through a mapper that the
 * window installs, so they arrive in the picture's coordinates. The mapper and the queue are
 * shared state without a lock.
 */
#include "platform/SdlMessages.h"

#include <deque>

namespace platform {

namespace {

// While this is null, points go out as SDL gave them.
void (*g_pointMapper)(int& x, int& y) = nullptr;

uint32_t PointParam(int x, int y) {
  if (g_pointMapper) g_pointMapper(x, y);
  return MakePointParam(x, y);
}

uint32_t KeyParam(const SDL_KeyboardEvent& k, bool up) {
  // Laid out like the lParam of a Windows key message: repeat count 1 in the low word, scan code
  // in bits 16 to 23, Alt in bit 29, already down in bit 30, released in bit 31. The scan code is
  // SDL's own. For SDL's scancode 4 without Alt, a press gives 0x00040001, a repeat 0x40040001 and
  // a release 0xC0040001.
  uint32_t p = 1 | ((static_cast<uint32_t>(k.keysym.scancode) & 0xFF) << 16);
  if (k.keysym.mod & KMOD_ALT) p |= 1u << 29;
  if (up) p |= 0xC0000000u;
  else if (k.repeat) p |= 1u << 30;
  return p;
}

uint32_t ButtonFlags(uint32_t sdlButtons) {
  uint32_t flags = 0;
  if (sdlButtons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (sdlButtons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  // Shift and Ctrl are read as SDL holds them now, since the mouse events do not carry them.
  const SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
  if (mod & KMOD_CTRL) flags |= MK_CONTROL;
  return flags;
}

// Typed text arrives as UTF-8; the game reads 8-bit Latin-1 characters.
int DecodeText(const char* text, WindowMessage* out, int room) {
  int n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p && n < room) {
    uint32_t cp;
    int extra;
    if (*p < 0x80) {
      cp = *p;
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else {
      cp = *p & 0x07;
      extra = 3;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      // A broken sequence is dropped, and the byte that broke it is left to be read as the start
      // of the next character. The closing zero fails this test too, so a cut-off sequence does
      // not run past the end.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9, an e with an
      // acute accent.
      cp = (cp << 6) | (*p & 0x3F);
    }
    // Control characters are left out, as the key-down branch sends those the game gets. A
    // character beyond Latin-1, such as the euro sign, is skipped and takes no room.
    if (ok && cp >= 0x20 && cp <= 0xFF && cp != 0x7F) out[n++] = {WM_CHAR, cp, 1};
  }
  return n;
}

}  // namespace

void SetWindowPointMapper(void (*mapper)(int& x, int& y)) { g_pointMapper = mapper; }

uint32_t VirtualKeyOf(const SDL_Keysym& key) {
  const SDL_Keycode k = key.sym;
  // Windows codes for letters and digits are their ASCII capitals and figures, while SDL's letter
  // keys are lower case.
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + static_cast<uint32_t>(k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + static_cast<uint32_t>(k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<uint32_t>(k - SDLK_F1);
  // SDL places keypad 0 after 9, so it does not fit this range and has its own case below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<uint32_t>(k - SDLK_KP_1);
  // Chosen by the key's position, whatever sign the layout puts there, unless a range above has
  // already matched.
  if (key.scancode == SDL_SCANCODE_GRAVE) return VK_OEM_5;
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_PLUS:
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    // TranslateSdlEvent drops a key that gets 0.
    default: return 0;
  }
}

int TranslateSdlEvent(const SDL_Event& e, WindowMessage out[kMaxMessagesPerEvent]) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint32_t vk = VirtualKeyOf(e.key.keysym);
      if (vk == 0) return 0;
      const bool up = e.type == SDL_KEYUP;
      // VK_F1 + 9 is F10, which Windows treats as a system key even without Alt.
      const bool system = (e.key.keysym.mod & KMOD_ALT) || vk == VK_F1 + 9;
      out[0] = {up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN), vk,
                KeyParam(e.key, up)};
      // These keys type a control character that SDL's text events leave out.
      if (!up && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) &&
          (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)) {
        // For these four keys the virtual key code equals the ASCII control code, so vk serves as
        // the character. It follows the key-down message, as on Windows.
        out[1] = {WM_CHAR, vk, out[0].lParam};
        return 2;
      }
      return 1;
    }
    case SDL_TEXTINPUT:
      return DecodeText(e.text.text, out, kMaxMessagesPerEvent);
    case SDL_MOUSEMOTION:
      out[0] = {WM_MOUSEMOVE, ButtonFlags(e.motion.state), PointParam(e.motion.x, e.motion.y)};
      return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message;
      // SDL counts clicks in a row, and every even one becomes a double click: four quick clicks
      // give down, double, down, double.
      if (e.button.button == SDL_BUTTON_LEFT)
        message = down ? (e.button.clicks >= 2 && e.button.clicks % 2 == 0 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)
                       : WM_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      else
        return 0;
      // Only the held buttons are taken from the current state; the position is the event's own.
      out[0] = {message, ButtonFlags(SDL_GetMouseState(nullptr, nullptr)), PointParam(e.button.x, e.button.y)};
      return 1;
    }
    case SDL_MOUSEWHEEL: {
      int32_t notches = e.wheel.y;
      // With flipped scrolling SDL reports the opposite sign, so it is turned back.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return 0;
      // The pointer as the event saw it, mapped like the button events, not the state at
      // translation.
      const uint32_t delta = static_cast<uint32_t>(notches * WHEEL_DELTA) & 0xFFFF;
      // The turn is a signed 16-bit value in the high word: one notch back is -120, stored as
      // 0xFF88.
      out[0] = {WM_MOUSEWHEEL, (delta << 16) | (ButtonFlags(SDL_GetMouseState(nullptr, nullptr)) & 0xFFFF),
                PointParam(e.wheel.mouseX, e.wheel.mouseY)};
      return 1;
    }
    case SDL_QUIT:
      out[0] = {WM_CLOSE, 0, 0};
      return 1;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out[0] = {WM_ACTIVATEAPP, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1u : 0u, 0};
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

bool PollWindowMessage(WindowMessage& out) {
  static std::deque<WindowMessage> waiting;
  // Without video no messages are given out, and those already waiting stay in the queue.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  // An event may yield no message, so this goes on until one does or SDL has no more events.
  while (waiting.empty()) {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    WindowMessage messages[kMaxMessagesPerEvent];
    const int n = TranslateSdlEvent(e, messages);
    // Only the first n entries were filled in.
    waiting.insert(waiting.end(), messages, messages + n);
  }
  out = waiting.front();
  waiting.pop_front();
  return true;
}

}  // namespace platform
