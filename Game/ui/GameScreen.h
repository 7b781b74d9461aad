#pragma once
// The in-game screen frame: offered the broadcast events of a started game before the
// countries, handed every input event, keeper of the cursor pictures, the hover token and
// the list of open windows; the engine's window host.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Drawable.h"
#include "engine/DrawableList.h"
#include "engine/UIElement.h"
#include "engine/WindowHost.h"
#include "ui/GotoBox.h"

class DotLayer;
class InterfaceButton;

class GameScreen : public UIElement, public WindowHost {
 public:
  GameScreen() { windows.layered = true; }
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

  // The one path of every input event, in a fixed order: the console, the in-game menu
  // (modal), the speed keys, the pause button, the windows, the message log, the interface
  // buttons, then the listeners (the map last); while no game runs the listeners, the windows
  // and the front end. The first non-zero answer ends the walk.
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
  // The frame: the strip beside the map cleared, then the skin's pictures. The windows: the
  // waiting text, then resets the screen spans and draws the windows from the top one down.
  int Draw(uint32_t arg) override;
  // True when some window drawn this frame covers the point.
  bool IsPointCovered(int32_t px, int32_t py) const;

  int32_t inactiveCursor = 0;
  int32_t activeCursor = 0;
  // Re-armed on every tick-loop event; the first element under the pointer takes it.
  uint8_t hoverToken = 0;
  DrawableList windows;
  std::vector<UIElement*> inputListeners;

  // Interface buttons and the dot layer of the local player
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

  // The frame's pictures by the local player's skin, the speed keys and the waiting text
  // The plate, then the top bar, sidebar and full-screen backgrounds of the local player's
  // country's skin folder, each falling back to the default skin's file of that name.
  void LoadSkin();
  // The top bar, under it the sidebar background (the full-screen one while a panel covers
  // the map), and the plate on the top bar.
  void DrawFrame();
  // Ctrl '+' raises, Ctrl '-' lowers the game speed on the machine with authority; elsewhere
  // the key is swallowed. 3 for those keys, else 0.
  int HandleSpeedKey(CKQEvent* event);
  // The local player's chat input line, while open: Esc closes it (3), a committed line goes
  // to its own log and to every chosen player (GameScreenChat.cpp).
  int HandleChatInput(CKQEvent* event);
  // The x origin of the sidebar panels.
  int32_t GetLeftEdge() const { return 0; }
  // The y origin of the sidebar panels: the bottom of the top bar (of the skin loaded, the
  // local player's when none is yet).
  int32_t GetTopBarBottom();
  static constexpr int32_t kPauseButtonId = 56;
  static constexpr int32_t kPlateX = 624;
  std::unique_ptr<Drawable> plate;
  std::unique_ptr<Drawable> topBar;
  std::unique_ptr<Drawable> sidebarBackground;
  std::unique_ptr<Drawable> fullScreenBackground;
  // The country whose skin is loaded; -1 the default skin, -2 none loaded yet.
  int32_t skinCountry = -2;

  // The goto box: made anew with each skin, offered input after the in-game menu, drawn over
  // the windows.
  std::unique_ptr<GotoBox> gotoBox;
};

// The one game screen; none before it is created.
extern GameScreen* TheGameScreen;

// Where the input goes that no window took while no game runs (shell: the front end).
void SetFrontEndInputHandler(int (*handler)(CKQEvent* event));
