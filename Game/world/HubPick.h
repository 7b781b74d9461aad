#pragma once
// Keeping the areas' hubs what a fresh pick would give.
#include <cstdint>

// After something a port's hub score counts changed there (its pool, its forts or industry,
// its points, a convoy of its controller starting or ending in it): its area picks its hub
// again, and when the hub moves every supply link is found again. So the hubs, and the links
// that lean on them, are always what a game read from a file would pick: a saved game loads
// into the game that was saved. Nothing before the areas are built, nor for a province
// without a port, whose score is fixed.
void RepickHubAt(uint32_t provinceId);
