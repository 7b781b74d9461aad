#pragma once
// The in-game screen frame: offered the broadcast events of a started game before the
// countries, handed every input event, keeper of the cursor pictures, the hover token and
// the list of open windows; the engine's window host.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/DrawableList.h"
#include "engine/UIElement.h"
#include "engine/WindowHost.h"

class DotLayer;
class InterfaceButton;

class GameScreen : public UIElement, public WindowHost {
 public:
  GameScreen() = default;
  ~GameScreen() override;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // The strip left of the map view where the sidebar's panels go.
  static constexpr int32_t kSidebarWidth = 224;
  // What Draw draws: the frame under everything else of the game, or (any other pass) the
  // windows over it. The draw list offers its events to the objects of pass 0, so the
  // screen's passes there are 1 and 2.
  static constexpr uint32_t kDrawFrame = 1;
  static constexpr uint32_t kDrawWindows = 2;

  // The input handler: offers the event to the windows, top first, then, while a game runs,
  // to the interface buttons and then to the listeners in the order they were added (while
  // none runs, to the front end); its result is the input event's result.
  virtual int HandleInput(CKQEvent* event);

  // The screen objects of the game that take input no window took (the map view's keys,
  // the minimap's clicks). Not owned; each is added once.
  void AddInputListener(UIElement* listener);
  void RemoveInputListener(UIElement* listener);

  // Reloads the two cursor pictures into a fresh cursor table.
  void ReloadCursors() override;
  // 0 shows the active cursor, 1 the inactive one.
  void SetCursor(int32_t n);

  // The window list; the last window is on top. Windows answering 1 are deleted.
  void AddWindow(UIElement* window) override;
  void AddWindowFirst(UIElement* window) override;
  void RemoveWindow(UIElement* window) override;
  // Takes the token this tick's loop event re-armed.
  bool TakeHoverToken() override;
  // To the in-game console, while a game has made one.
  void PassToConsole(CKQEvent* event) override;
  // The local player's country's war; no answer while there is none.
  std::optional<bool> IsLocalPlayerAtWar() override;
  // The frame: the sidebar strip, cleared while it has no panels. The windows: resets the
  // screen spans and draws the windows from the top one down.
  int Draw(uint32_t arg) override;
  // True when some window drawn this frame covers the point.
  bool IsPointCovered(int32_t px, int32_t py) const;

  int32_t inactiveCursor = 0;
  int32_t activeCursor = 0;
  // Re-armed on every tick-loop event; the first element under the pointer takes it.
  uint8_t hoverToken = 0;
  DrawableList windows;
  std::vector<UIElement*> inputListeners;

  // Interface buttons and the dot layer of the player country
  // The frame's tick: the interface buttons see every tick-loop event.
  int HandleEvent(CKQEvent* event) override;
  // Each button is added once; not owned.
  void AddInterfaceButton(InterfaceButton* button);
  void RemoveInterfaceButton(InterfaceButton* button);
  // The id of the interface button under the point, or -1.
  int32_t FindInterfaceButtonAt(int32_t px, int32_t py) const;
  // The slot holds one layer and owns it: a new one replaces (frees) the old.
  void SetDotLayer(DotLayer* layer);
  // Frees the layer when the slot holds it; its owner calls this as it goes.
  void FreeDotLayer(const DotLayer* layer);
  std::vector<InterfaceButton*> interfaceButtons;
  DotLayer* dotLayer = nullptr;
};

// The one game screen; none before it is created.
extern GameScreen* TheGameScreen;

// Where the input goes that no window took while no game runs (shell: the front end).
void SetFrontEndInputHandler(int (*handler)(CKQEvent* event));
