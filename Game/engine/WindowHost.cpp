/*
 * Holds one process-wide resolver and asks it anew on every call.
 */
#include "engine/WindowHost.h"

namespace {
WindowHostResolver g_resolver = nullptr;
}

void InstallWindowHost(WindowHostResolver resolver) { g_resolver = resolver; }

WindowHost* GetWindowHost() { return g_resolver ? g_resolver() : nullptr; }
