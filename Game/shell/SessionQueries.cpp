/*
 * Answers from the live globals: a missing session counts as no, except in IsAuthority, which is
 * true unless an active net session has its host elsewhere.
 */
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"

bool IsAuthority() { return !TheNetSession || !TheNetSession->active || TheNetSession->host; }

bool IsGameRunning() { return !IsFrontEndActive() && TheGameSession && TheGameSession->running; }

bool IsFrontEndActive() { return TheFrontEndManager && TheFrontEndManager->active; }

bool IsTutorialGame() { return TheGameSession && TheGameSession->tutorial; }

bool IsMultiplayerGame() { return TheNetSession && TheNetSession->playerCount > 1; }
