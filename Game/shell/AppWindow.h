#pragma once
// The application shell's window state that the display reads.
#include <cstdint>

namespace platform {
class DisplayBackend;
}

// The game's one top-level window, created at start-up before the display; none before.
extern platform::DisplayBackend* MainWindow;
// Non-zero when the command line asked for a window instead of the full screen.
extern int32_t WindowedFlag;
// Non-zero while the game is the active application; nothing is presented while it is 0.
extern int32_t AppActiveFlag;
// The cursor index chosen at start-up and after the display was rebuilt.
extern int32_t ActiveCursorIndex;
