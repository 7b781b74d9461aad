// The game's start-up up to its first main-menu frame: the program as the game runs it, stopped
// once the first main-loop pass has presented its frame (at the start of the second pass).
#include <cstdlib>
#include <string>

#include "ProbeClock.h"
#include "shell/MainLoop.h"
#include "shell/StartUp.h"

int main(int argc, char** argv) {
  int passes = 0;
  SetMainLoopPassHook([&passes] {
    if (++passes < 2) return;
    ReportProbePoint();
    // What comes after the first frame is not measured.
    std::_Exit(0);
  });
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  WinMain(nullptr, nullptr, commandLine.c_str(), 1);
  // Start-up failed or the loop ended before a frame.
  return 1;
}
