#pragma once
// The intro films, played by an external player of the data folder before the game
// opens its display.
#include <cstdint>

inline constexpr const char* kIntroPlayer = "avi\\binkplay.exe";
inline constexpr const char* kIntroCommandLine =
    "avi\\binkplay.exe avi\\publisher.bik avi\\morvane.bik avi\\game.bik /C /I2 /R /D508 /B2";
inline constexpr uint32_t kIntroPollMs = 2000;
// The film the game itself plays before the main menu.
inline constexpr const char* kIntroFilm = "avi\\kqintro.avi";
// Longer than the films take; a player still running then is ended.
inline constexpr uint32_t kIntroTimeoutMs = 10 * 60 * 1000;

// Starts the player when the data folder has one and waits for it to end, asking every
// pollMs; gives up (and ends it) after timeoutMs. False when no player was started.
bool RunIntroFilms(uint32_t pollMs, uint32_t timeoutMs);
