/*
 * Turns window messages and the cursor position into input events and keeps TheInputState in step
 * with them. OnWindowMessage filters the input messages, sends keys through OnKeyDown, OnChar and
 * OnKeyUp, and handles buttons and the wheel itself. PollMouse is separate: it samples the cursor
 * and makes the move and held events. Both paths build events with MakeInputEvent and give them up
 * to QueueInputEvent.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Display.h"
#include "engine/WindowHost.h"
#include "events/EventClasses.h"
#include "events/GameTimer.h"
#include "events/Scheduler.h"
#include "platform/DisplayBackend.h"
#include "platform/WindowMessage.h"

InputState TheInputState;
InputHandler* TheInputHandler = nullptr;

namespace {

using namespace platform;

// Special keys and characters go out as CKQEVT_KEYUP although they are queued on the press; a real
// release only updates state.
void QueueKey(int32_t code, uint32_t param) { QueueInputEvent(MakeInputEvent(CKQEVT_KEYUP, code, param, 0, 0)); }

void QueueButton(uint16_t type, const WindowMessage& m) {
  QueueInputEvent(MakeInputEvent(type, 0, m.wParam, static_cast<int32_t>(LowWord(m.lParam)),
                                 static_cast<int32_t>(HighWord(m.lParam))));
}

void ToggleConsole() {
  auto* event = new SimpleEvent(CKQEVT_TOGGLE_CONSOLE, kBroadcastId);
  // The event goes straight to the host instead of the queue, so it is still owned and deleted
  // here.
  if (WindowHost* host = GetWindowHost()) host->PassToConsole(event);
  delete event;
}

}  // namespace

uint32_t GetTimerTick() { return TheGameTimer ? TheGameTimer->totalTicks.load(std::memory_order_acquire) : 0; }

CKQEvent* MakeInputEvent(uint16_t type, int32_t keyCode, uint32_t param, int32_t x, int32_t y) {
  auto* event = new InputEvent(type, kBroadcastId);
  InputPayload& p = event->Record();
  p.keyCode = static_cast<uint32_t>(keyCode);
  p.keyValue = param;
  p.x = static_cast<uint32_t>(x);
  p.y = static_cast<uint32_t>(y);
  return event;
}

void QueueInputEvent(CKQEvent* event) {
  if (!event) return;
  // Without a scheduler nobody takes the event over, so it is deleted instead.
  if (TheScheduler) TheScheduler->QueueInput(event);
  else delete event;
}

void Input::OnKeyDown(uint32_t vk, uint32_t param) {
  const bool shift = TheInputState.shiftDown;
  int32_t code;
  switch (vk) {
    case VK_SHIFT:
      TheInputState.shiftDown = true;
      return;
    case VK_CONTROL:
      TheInputState.ctrlDown = true;
      return;
    case VK_UP: code = kKeyUp; break;
    case VK_DOWN: code = kKeyDown; break;
    case VK_LEFT: code = kKeyLeft; break;
    case VK_RIGHT: code = kKeyRight; break;
    case VK_DELETE: code = kKeyDelete; break;
    case VK_ESCAPE: code = kKeyEscape; break;
    case VK_HOME: code = kKeyHome; break;
    case VK_END: code = kKeyEnd; break;
    case VK_PAUSE: code = kKeyPause; break;
    case VK_PRIOR: code = kKeyPageUp; break;
    case VK_NEXT: code = kKeyPageDown; break;
    case VK_OEM_5: code = kKeySection; break;
    // F11 has one code with or without Shift: 266, which the shifted formula below would also give
    // (256 + 10).
    case VK_F1 + 10: code = 266; break;
    case VK_F1 + 11:
      if (!shift) {
        // F12 and Tab mirror each other: plain F12 and Shift+Tab toggle the console, while
        // Shift+F12 and plain Tab queue 267.
        ToggleConsole();
        return;
      }
      code = 267;
      break;
    case VK_TAB:
      if (shift) {
        ToggleConsole();
        return;
      }
      code = 267;
      break;
    default:
      if (vk == VK_F1) {
        // Shifted F1 fits the row below (256 + 0), but plain F1 is 255 and not 355 - 0, hence its
        // own case.
        code = shift ? 256 : 255;
      } else if (vk > VK_F1 && vk < VK_F1 + 10) {
        // F2..F10 count down from 354 without Shift, up from 257 with it.
        const int32_t n = static_cast<int32_t>(vk - VK_F1);
        // F10 has n = 9, which gives 346 without Shift and 265 with it.
        code = shift ? 256 + n : 355 - n;
      } else {
        return;
      }
  }
  QueueKey(code, param);
}

void Input::OnChar(uint32_t character, uint32_t param) {
  // 17 is VK_CONTROL: pressing Ctrl sets ctrlDown in OnKeyDown, and OnWindowMessage then passes
  // that same key here. It must be dropped, since 17 is also kKeyEnd. 0xA7 as a signed byte is
  // -89, the kKeySection that OnKeyDown queues itself.
  if (character == 17 || character == 0xA7) return;
  QueueKey(static_cast<int32_t>(character), param);
}

void Input::OnKeyUp(uint32_t vk) {
  if (vk == VK_SHIFT) TheInputState.shiftDown = false;
  else if (vk == VK_CONTROL) TheInputState.ctrlDown = false;
}

void Input::PollMouse() {
  int x = 0, y = 0;
  if (MainWindow) MainWindow->CursorPos(x, y);
  // Coordinates count from the corner of the presented picture: with its left edge at 100, a
  // cursor at 130 gives 30 and one at 60 gives 0.
  x = std::max(x - Display::presentRect.left, 0);
  y = std::max(y - Display::presentRect.top, 0);
  InputState& s = TheInputState;
  if (x != s.lastRawX || y != s.lastRawY) {
    // The delta is rewritten only on movement, so GetMouseDelta keeps giving the last step while
    // the pointer rests.
    s.lastMoveDx = x - s.lastRawX;
    s.lastMoveDy = y - s.lastRawY;
    QueueInputEvent(MakeInputEvent(CKQEVT_MOUSEMOVE, 0, 0, x, y));
    s.lastMoveTick = GetTimerTick();
  }
  s.lastRawX = x;
  s.lastRawY = y;
  const int32_t w = GetScreenWidth(), h = GetScreenHeight();
  // The pointer is held to the last pixel (1100 on a screen 1024 wide gives 1023), while the move
  // event above carries the unlimited value. A screen size of 0 skips the limit, which would
  // otherwise give -1.
  s.pointerX = w > 0 ? std::min(x, w - 1) : x;
  s.pointerY = h > 0 ? std::min(y, h - 1) : y;
  // Sent on every poll while the button is down, even when the pointer has not moved.
  if (s.leftButtonDown) QueueInputEvent(MakeInputEvent(CKQEVT_MOUSELBHELD, 0, 0, s.pointerX, s.pointerY));
}

bool Input::OnWindowMessage(const WindowMessage& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
      break;
    default:
      return false;
  }
  // The message counts as handled although it is dropped before any state changes.
  if (!TheGameTimer) return true;
  switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
      if (TheInputState.mouseSuppressed) return true;
      break;
    default:
      break;
  }
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyDown(m.wParam, m.lParam);
      // Typed characters arrive as control codes while Ctrl is held: take the key itself. The
      // plus and minus keys of the main keyboard count as those of the numeric pad, so that
      // the speed keys work on a keyboard without one.
      if (TheInputState.ctrlDown) {
        uint32_t c = m.wParam;
        if (c == VK_ADD || c == VK_OEM_PLUS) c = '+';
        else if (c == VK_SUBTRACT || c == VK_OEM_MINUS) c = '-';
        OnChar(c, m.lParam);
      }
      break;
    case WM_CHAR:
      // With Ctrl held the key-down branch has already queued the key, so taking the character too
      // would double it.
      if (!TheInputState.ctrlDown) OnChar(m.wParam, m.lParam);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      OnKeyUp(m.wParam);
      TheInputState.mouseSuppressed = false;
      break;
    case WM_LBUTTONDOWN:
      TheInputState.leftButtonDown = true;
      QueueButton(CKQEVT_MOUSELBDOWN, m);
      break;
    case WM_LBUTTONUP:
      TheInputState.leftButtonDown = false;
      QueueButton(CKQEVT_MOUSELBUP, m);
      break;
    case WM_LBUTTONDBLCLK:
      QueueButton(CKQEVT_MOUSELBDOUBLECLICK, m);
      break;
    case WM_RBUTTONDOWN:
      TheInputState.rightButtonDown = true;
      QueueButton(CKQEVT_MOUSERBDOWN, m);
      break;
    case WM_RBUTTONUP:
      TheInputState.rightButtonDown = false;
      QueueButton(CKQEVT_MOUSERBUP, m);
      break;
    case WM_MOUSEWHEEL: {
      // The high word is signed: -240 becomes -2 steps, and less than one full step becomes 0. The
      // cast to unsigned keeps the bits of a negative count.
      const int32_t delta = static_cast<int16_t>(HighWord(m.wParam)) / WHEEL_DELTA;
      // Signed, because positions on a monitor left of or above the main one are negative.
      const int32_t x = static_cast<int16_t>(LowWord(m.lParam)) - Display::presentRect.left;
      const int32_t y = static_cast<int16_t>(HighWord(m.lParam)) - Display::presentRect.top;
      QueueInputEvent(MakeInputEvent(CKQEVT_MOUSEWHEEL, 0, static_cast<uint32_t>(delta), x, y));
      break;
    }
    default:
      break;
  }
  return true;
}

Point GetMousePosition() { return {TheInputState.pointerX, TheInputState.pointerY}; }
Point GetMouseDelta() { return {TheInputState.lastMoveDx, TheInputState.lastMoveDy}; }
bool IsLeftButtonDown() { return TheInputState.leftButtonDown; }
bool IsRightButtonDown() { return TheInputState.rightButtonDown; }
