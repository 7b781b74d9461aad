#pragma once
// Where the engine reaches the interface: the interface's game screen keeps the list of
// open windows, the cursor pictures, the hover token, and knows the console and the local
// player's country. The engine reaches it through this interface, which the interface
// installs at start-up. Without a host every operation does what its default does.
#include <optional>

class CKQEvent;
class UIElement;

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The last window is on top; a window answering 1 to an event is deleted.
  virtual void AddWindow(UIElement* window) = 0;
  virtual void AddWindowFirst(UIElement* window) = 0;
  virtual void RemoveWindow(UIElement* window) = 0;
  // After a display rebuild emptied the cursor table, before the active cursor goes back
  // in: the host puts its own cursor pictures back.
  virtual void ReloadCursors() {}
  // Takes the hover token for a highlight: only the first element under the pointer on a
  // tick highlights. True when it was there.
  virtual bool TakeHoverToken() { return true; }
  // The console toggle key's event; not kept. Without a console the toggle does nothing.
  virtual void PassToConsole(CKQEvent* /*event*/) {}
  // Whether the local player's country is at war; no answer while there is none.
  virtual std::optional<bool> IsLocalPlayerAtWar() { return std::nullopt; }
};

// Finds the current host; it answers none while there is no screen to open windows on.
using WindowHostResolver = WindowHost* (*)();
// Installs the resolver; nullptr removes it.
void InstallWindowHost(WindowHostResolver resolver);
// The current host; none without a resolver.
WindowHost* GetWindowHost();
