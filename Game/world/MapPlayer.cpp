#include "world/MapPlayer.h"

namespace {
MapPlayerLookup g_lookup = nullptr;
}

void InstallMapPlayerLookup(MapPlayerLookup lookup) { g_lookup = lookup; }

MapPlayer* GetMapPlayer() { return g_lookup ? g_lookup() : nullptr; }
