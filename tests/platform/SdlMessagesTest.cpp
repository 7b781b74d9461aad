/*
 * Feeds hand-built SDL events to TranslateSdlEvent and checks the Windows-style messages it writes
 * into the caller's array and the count it returns. One event can yield no message, one or
 * several, so each test checks the count before reading entries. The array is reused between
 * calls, and an entry at or past the count may be left over from an earlier event. The events are
 * plain structs, so no window or event queue is involved.
 */
#include "platform/SdlMessages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform;

// The event is zeroed first, so key.state stays 0 even for a press; type alone tells a press from
// a release here.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scan;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlMessages, KeysBecomeKeyMessagesWithVirtualKeys) {
  WindowMessage m[kMaxMessagesPerEvent];
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scan;
    // Letters and digits use their uppercase ASCII code as virtual key: SDLK_a is 0x61, but 'A' is
    // 0x41.
    uint32_t vk;
  } cases[] = {{SDLK_UP, SDL_SCANCODE_UP, VK_UP},         {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
               {SDLK_F2, SDL_SCANCODE_F2, VK_F1 + 1},      {SDLK_a, SDL_SCANCODE_A, 'A'},
               {SDLK_7, SDL_SCANCODE_7, '7'},              {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
               {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL}, {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD},
               {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_5},
               // The main keyboard's plus key, '=' on some layouts, and its minus key.
               {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS}, {SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, VK_OEM_PLUS},
               {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS}};
  for (const auto& c : cases) {
    ASSERT_EQ(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, c.sym, c.scan), m), 1) << c.sym;
    EXPECT_EQ(m[0].message, WM_KEYDOWN);
    EXPECT_EQ(m[0].wParam, c.vk);
    EXPECT_EQ(m[0].lParam & 0xFFFF, 1u);
    ASSERT_EQ(TranslateSdlEvent(KeyEvent(SDL_KEYUP, c.sym, c.scan), m), 1);
    EXPECT_EQ(m[0].message, WM_KEYUP);
    // Bits 30 (key was down before) and 31 (key is going up) are both set on a release, and
    // shifted down they make 3.
    EXPECT_EQ(m[0].lParam >> 30, 3u);
  }
  // Alt makes system keys; a held key is marked as repeated.
  ASSERT_EQ(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT), m), 1);
  EXPECT_EQ(m[0].message, WM_SYSKEYDOWN);
  ASSERT_EQ(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, 0, 1), m), 1);
  EXPECT_NE(m[0].lParam & (1u << 30), 0u);
  // Keys that type control characters bring them along.
  ASSERT_EQ(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN), m), 2);
  EXPECT_EQ(m[1].message, WM_CHAR);
  EXPECT_EQ(m[1].wParam, 13u);
  EXPECT_EQ(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK), m), 0);
}

TEST(SdlMessages, TypedTextBecomesLatinCharacters) {
  WindowMessage m[kMaxMessagesPerEvent];
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a\xC3\xA9\xC2\xA7\xE2\x82\xAC");  // a, e-acute, section sign, euro
  // Four characters give three messages: the euro, U+20AC, does not fit in one Latin byte and
  // yields none. The bytes C3 A9 decode as (3 << 6) | 0x29 = 0xE9.
  ASSERT_EQ(TranslateSdlEvent(e, m), 3);
  EXPECT_EQ(m[0].wParam, uint32_t('a'));
  EXPECT_EQ(m[1].wParam, 0xE9u);
  EXPECT_EQ(m[2].wParam, 0xA7u);  // dropped later by the input handler
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m[i].message, WM_CHAR);
  std::strcpy(e.text.text, "\xC3");  // cut short
  // A lead byte followed directly by the terminator yields nothing; bytes of the previous string
  // still lie beyond that terminator.
  EXPECT_EQ(TranslateSdlEvent(e, m), 0);
}

TEST(SdlMessages, ButtonsDoubleClicksAndWheel) {
  WindowMessage m[kMaxMessagesPerEvent];
  ASSERT_EQ(TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 12, 34), m), 1);
  EXPECT_EQ(m[0].message, WM_LBUTTONDOWN);
  // The point is packed with x in the low word and y in the high one: 12,34 is 0x0022000C.
  EXPECT_EQ(LowWord(m[0].lParam), 12u);
  EXPECT_EQ(HighWord(m[0].lParam), 34u);
  ASSERT_EQ(TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 12, 34), m), 1);
  EXPECT_EQ(m[0].message, WM_LBUTTONDBLCLK);
  // A third quick click is a plain press again, not another double click.
  ASSERT_EQ(TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 12, 34), m), 1);
  EXPECT_EQ(m[0].message, WM_LBUTTONDOWN);
  ASSERT_EQ(TranslateSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 12, 34), m), 1);
  EXPECT_EQ(m[0].message, WM_LBUTTONUP);
  ASSERT_EQ(TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1, 2), m), 1);
  EXPECT_EQ(m[0].message, WM_RBUTTONDOWN);
  ASSERT_EQ(TranslateSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1, 2), m), 1);
  EXPECT_EQ(m[0].message, WM_RBUTTONUP);
  EXPECT_EQ(TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1, 2), m), 0);

  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = -2;
  w.wheel.mouseX = 300;
  w.wheel.mouseY = 200;
  ASSERT_EQ(TranslateSdlEvent(w, m), 1);
  EXPECT_EQ(m[0].message, WM_MOUSEWHEEL);
  // Each notch counts 120, so -2 gives -240, stored as 0xFF10; the cast to int16_t brings the sign
  // back.
  EXPECT_EQ(static_cast<int16_t>(HighWord(m[0].wParam)), -240);
  // The wheel's point is the event's own, like a button's.
  EXPECT_EQ(LowWord(m[0].lParam), 300u);
  EXPECT_EQ(HighWord(m[0].lParam), 200u);
  w.wheel.y = 1;
  // A flipped wheel reports its direction reversed, so y = 1 comes out as -120.
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  ASSERT_EQ(TranslateSdlEvent(w, m), 1);
  EXPECT_EQ(static_cast<int16_t>(HighWord(m[0].wParam)), -120);

  SDL_Event q{};
  q.type = SDL_QUIT;
  ASSERT_EQ(TranslateSdlEvent(q, m), 1);
  EXPECT_EQ(m[0].message, WM_CLOSE);
}

}  // namespace
