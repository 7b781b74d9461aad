#include "platform/X11ErrorTrap.h"

namespace platform {
namespace {

// Main thread only, as every X request of the game.
int g_errors = 0;

int CountError(Display*, XErrorEvent*) {
  ++g_errors;
  return 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);
  g_errors = 0;
  previous_ = XSetErrorHandler(CountError);
}

X11ErrorTrap::~X11ErrorTrap() {
  // Answers to requests made since the last look are taken here too.
  if (!answered_) XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool X11ErrorTrap::Failed() {
  XSync(display_, False);
  answered_ = true;
  return g_errors != 0;
}

}  // namespace platform
