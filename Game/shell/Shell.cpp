/*
 * Answers the game's global state questions from the timer, session and front end pointers, each
 * of which may be null.
 */
#include "shell/Shell.h"

#include "events/GameTimer.h"
#include "net/NetSession.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"

uint8_t DebugFlag = 0;
std::mutex NetlogMutex;

GameDate GetGameDate() { return TheGameTimer ? TheGameTimer->date : GameDate(); }

// Without an active session the machine counts as its own authority, so single-player games pass
// this check.
bool IsAuthority() { return !TheNetSession || !TheNetSession->active || TheNetSession->host; }

bool IsGameRunning() { return !IsFrontEndActive() && TheGameSession && TheGameSession->running; }

bool IsFrontEndActive() { return TheFrontEndManager && TheFrontEndManager->active; }

bool IsTutorialGame() { return TheGameSession && TheGameSession->tutorial; }

uint32_t CountryControllerTable[284] = {};

char ModFolder[256] = "";
