/*
 * Holds one replaceable callback and calls it if set.
 */
#include "core/MessagePump.h"

namespace {
MessagePumpFn g_pump = nullptr;
}

void InstallMessagePump(MessagePumpFn pump) { g_pump = pump; }

void PumpPendingMessage() {
  if (g_pump) g_pump();
}
