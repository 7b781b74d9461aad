#pragma once
// The program's start-up: the command line, settings.cfg, the data-version check and
// the sequence that creates every long-lived object before the main loop runs.
#include <cstddef>
#include <cstdint>

extern char LobbyServerName[256];
extern uint32_t LobbyPort;
extern uint32_t ScreenWidth;
extern uint32_t ScreenHeight;
// Set when the window is destroyed; the main loop then runs no more frames.
extern uint8_t ShuttingDown;

inline constexpr const char* kDefaultLobbyServer = "localhost";
inline constexpr uint32_t kDefaultLobbyPort = 33943;

// The size of map\adjacent.tbl this version of the program reads.
inline constexpr uint32_t kAdjacencyTableSize = 188756;

// The command line: "WINDOWED" (upper case) as a prefix, then "DEBUG" (any case) or a mod folder
// name; showCommand > 0 lets the rest become the mod folder. Sets WindowedFlag,
// DebugFlag, ModFolder and ModPrefix. False when the mod folder name is too long for
// its field; it is then left empty.
bool ParseCommandLine(const char* commandLine, int showCommand);

// True when map\adjacent.tbl exists with the size this version expects.
bool CheckMapDataVersion();

// The defaults before settings.cfg: language 0, lobby server and port, music folder, screen size.
void SetStartupDefaults();

// Reads settings.cfg (mod folder first) and returns the language index 0..9.
// Line 1 the language, line 2 the music switch (0 turns the music off), line 3 the
// lobby server (at least two characters); a missing file leaves the defaults. A line
// too long for its field is ignored.
uint32_t ReadSettingsFile();

// Sort comparator of two NamedObject pointers by name, case ignored.
int CompareNamedObjects(const void* a, const void* b);

// The program: start-up, the main loop until the window is destroyed, shutdown.
// Returns the quit message's code, or 1 when start-up fails.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);
