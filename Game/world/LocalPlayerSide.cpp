#include "world/LocalPlayerSide.h"

namespace {
LocalPlayerSide* g_side = nullptr;
}  // namespace

void InstallLocalPlayerSide(LocalPlayerSide* side) { g_side = side; }

LocalPlayerSide* GetLocalPlayerSide() { return g_side; }
