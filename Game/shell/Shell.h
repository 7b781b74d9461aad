#pragma once
// Services of the application shell that the rest of the game reads.
#include <cstdint>
#include <mutex>

#include "core/GameDate.h"

// The current game date: the game timer's date.
GameDate GetGameDate();

// True unless this machine is a client of an active network session.
bool IsAuthority();
// True while a game runs and the front end is not shown.
bool IsGameRunning();
// True while the front end (the menus before and between games) is shown.
bool IsFrontEndActive();
// True while the loaded scenario is a tutorial chapter.
bool IsTutorialGame();

// Who leads each country, by country index: 0 the computer, 1 the local human player.
extern uint32_t CountryControllerTable[284];

// The mod folder named on the command line; empty when none. Data files are looked
// for under it first.
extern char ModFolder[256];

// Lets the window procedure handle one waiting window message, if any.
void PumpPendingMessage();

// Set when the command line is "DEBUG": event processing then traces every event to
// savedebug.txt.
extern uint8_t DebugFlag;

// Held while a network message is sent or decoded, so the traffic counters and their
// report are never touched by two at once.
extern std::mutex NetlogMutex;
