#include "ai/AIEventRouter.h"

// No agents subscribe to wars yet.
void AIEventRouter::ReplayWars() {}
