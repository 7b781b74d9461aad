// The start-up baseline: a program that loads the game's shared libraries and does nothing
// else (it is linked against them with no-as-needed, so each is loaded though none is used).
#include "ProbeClock.h"

int main() {
  ReportProbePoint();
  return 0;
}
