/*
 * Holds the one installed host pointer, null until something is installed.
 */
#include "data/CommandHost.h"

namespace {
CommandHost* g_host = nullptr;
}  // namespace

void InstallCommandHost(CommandHost* host) { g_host = host; }
CommandHost* GetCommandHost() { return g_host; }
