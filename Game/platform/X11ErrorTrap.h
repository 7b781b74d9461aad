#pragma once
// Catches the X server's complaints about the requests made while it lives, instead of the
// handler that would end the program: a request that may fail (a window gone, shared memory the
// server cannot reach) is tried and its failure seen.
#include <X11/Xlib.h>

namespace platform {

class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Whether any request since the trap was set failed (waits for the server's answers). Every
  // request of the trap's time is to be made before the last call.
  bool Failed();

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
  bool answered_ = false;
};

}  // namespace platform
