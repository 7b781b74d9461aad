// The start-up baseline: a program that loads the game's shared libraries and does nothing
// else (it is linked against them with no-as-needed, so each is loaded though none is used),
// and then opens the objects the game opens at run time, named on its command line.
#include <dlfcn.h>

#include "ProbeClock.h"

int main(int argc, char** argv) {
  // The one object SDL's video start opens with the dummy driver, as SDL opens it; the bench
  // names the rest the game opened under the driver it measures (an X server's, say).
  dlopen("libudev.so.1", RTLD_NOW | RTLD_LOCAL);
  for (int i = 1; i < argc; ++i) dlopen(argv[i], RTLD_NOW | RTLD_LOCAL);
  ReportProbePoint();
  return 0;
}
