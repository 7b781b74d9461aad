#pragma once
// The in-game screen frame: offered the broadcast events of a started game before the
// countries, handed every input event, keeper of the cursor pictures and of the list of
// open windows.
#include <cstdint>

#include "engine/DrawableList.h"
#include "engine/UIElement.h"
#include "engine/WindowHost.h"

class GameScreen : public UIElement, public WindowHost {
 public:
  // The input handler: offers the event to the windows, top first; its result is the
  // input event's result.
  virtual int HandleInput(CKQEvent* event);

  // Reloads the two cursor pictures into a fresh cursor table; returns the active one's index.
  int32_t ReloadCursors();
  // 0 shows the active cursor, 1 the inactive one.
  void SetCursor(int32_t n);

  // The window list; the last window is on top. Windows answering 1 are deleted.
  void AddWindow(UIElement* window) override;
  void AddWindowFirst(UIElement* window) override;
  void RemoveWindow(UIElement* window) override;
  // Resets the screen spans and draws the windows from the top one down.
  int Draw(uint32_t arg) override;
  // True when some window drawn this frame covers the point.
  bool IsPointCovered(int32_t px, int32_t py) const;

  int32_t inactiveCursor = 0;
  int32_t activeCursor = 0;
  // Re-armed on every tick-loop event; the first element under the pointer takes it.
  uint8_t hoverToken = 0;
  DrawableList windows;
};

// The one game screen; none before it is created.
extern GameScreen* TheGameScreen;

// Where the input goes that no window took while no game runs (shell: the front end).
void SetFrontEndInputHandler(int (*handler)(CKQEvent* event));
