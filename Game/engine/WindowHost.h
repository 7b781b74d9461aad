#pragma once
// Where the engine's windows open: the interface's game screen keeps the list of open
// windows, and the engine reaches it through this interface, which the interface
// installs at start-up.
class UIElement;

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The last window is on top; a window answering 1 to an event is deleted.
  virtual void AddWindow(UIElement* window) = 0;
  virtual void AddWindowFirst(UIElement* window) = 0;
  virtual void RemoveWindow(UIElement* window) = 0;
};

// Finds the current host; it answers none while there is no screen to open windows on.
using WindowHostResolver = WindowHost* (*)();
// Installs the resolver; nullptr removes it.
void InstallWindowHost(WindowHostResolver resolver);
// The current host; none without a resolver.
WindowHost* GetWindowHost();
