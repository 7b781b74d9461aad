#pragma once
// Keyboard and mouse input: window messages become input events queued for the next
// frame, and the current pointer, button and modifier state is kept for the screen
// elements that read it directly.
#include <cstdint>

#include "engine/Rect.h"
#include "engine/UIEventTypes.h"

namespace platform {
struct WindowMessage;
}
class CKQEvent;

// Internal key codes of the special keys.
inline constexpr int32_t kKeyUp = 1;
inline constexpr int32_t kKeyDown = 2;
inline constexpr int32_t kKeyLeft = 3;
inline constexpr int32_t kKeyRight = 4;
inline constexpr int32_t kKeyDelete = 7;
inline constexpr int32_t kKeyEscape = 14;
inline constexpr int32_t kKeyHome = 16;
inline constexpr int32_t kKeyEnd = 17;
inline constexpr int32_t kKeyPause = 19;
inline constexpr int32_t kKeyPageUp = 260;
inline constexpr int32_t kKeyPageDown = 261;
inline constexpr int32_t kKeySection = -89;  // the markup escape byte as a signed character

struct InputState {
  int32_t pointerX = 0, pointerY = 0;
  int32_t lastRawX = 0, lastRawY = 0;
  int32_t lastMoveDx = 0, lastMoveDy = 0;
  bool leftButtonDown = false;
  bool rightButtonDown = false;
  bool shiftDown = false;
  bool ctrlDown = false;
  // While set, mouse buttons and the wheel make no events; the next key release clears it.
  bool mouseSuppressed = false;
  uint32_t lastMoveTick = 0;
};

// The one input state of the program.
extern InputState TheInputState;

// The handler object made at start-up; its state is TheInputState.
class InputHandler {
 public:
  virtual ~InputHandler() = default;
  // Nothing to release.
  static void Shutdown() {}
};
extern InputHandler* TheInputHandler;

class Input {
 public:
  static void OnKeyDown(uint32_t virtualKey, uint32_t param);
  static void OnChar(uint32_t character, uint32_t param);
  static void OnKeyUp(uint32_t virtualKey);
  static void PollMouse();
  // The input messages of the window procedure; false for any other message. Nothing is
  // taken while the game timer does not exist.
  static bool OnWindowMessage(const platform::WindowMessage& message);
};

Point GetMousePosition();
Point GetMouseDelta();
bool IsLeftButtonDown();
bool IsRightButtonDown();

// The timer tick count that input and auto-repeat go by.
uint32_t GetTimerTick();

// Makes an input event: the header type, the undated stamp, the invalid receiver and the
// four fields.
CKQEvent* MakeInputEvent(uint16_t type, int32_t keyCode, uint32_t param, int32_t x, int32_t y);

// Hands an input event to the scheduler's input list, which the next frame runs; takes
// ownership.
void QueueInputEvent(CKQEvent* event);
