// The start-up baseline: a program that loads the game's shared libraries and does nothing
// else (it is linked against them with no-as-needed, so each is loaded though none is used).
#include <dlfcn.h>

#include "ProbeClock.h"

int main() {
  // The one object the game loads at run time: SDL's video start opens the device library for
  // its input (with the dummy driver the bench uses), as SDL opens it.
  dlopen("libudev.so.1", RTLD_NOW | RTLD_LOCAL);
  ReportProbePoint();
  return 0;
}
