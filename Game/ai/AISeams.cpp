#include "ai/AISeams.h"

#include "country/AIEventRouter.h"
#include "events/EventRouting.h"

void InstallAISeams() { SetGameStartedStep(GameStartedStep::ReplayWars, AIEventRouter::ReplayWars); }

void RemoveAISeams() { SetGameStartedStep(GameStartedStep::ReplayWars, nullptr); }
