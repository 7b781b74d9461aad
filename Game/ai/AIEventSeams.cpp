/*
 * Sets the router's ReplayWars as the game-started step of that name, or clears it.
 */
#include "ai/AIEventSeams.h"

#include "ai/AIEventRouter.h"
#include "events/EventRouting.h"

void InstallAIEventSeams() { SetGameStartedStep(GameStartedStep::ReplayWars, AIEventRouter::ReplayWars); }

void RemoveAIEventSeams() { SetGameStartedStep(GameStartedStep::ReplayWars, nullptr); }
