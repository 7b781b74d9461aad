#include "ai/AIEventRouter.h"

// No agents subscribe yet.
void AIEventRouter::ReplayWars() {}

void AIEventRouter::Broadcast2(uint32_t /*kind*/, uint32_t /*first*/, uint32_t /*second*/) {}
