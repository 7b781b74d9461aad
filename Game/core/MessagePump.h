#pragma once
// Long waits (a film, a slow file) let the window handle its messages meanwhile. The shell
// installs the pump at start-up; without one, nothing is pumped.

using MessagePumpFn = void (*)();

// Installs the pump; nullptr removes it.
void InstallMessagePump(MessagePumpFn pump);

// Lets the window procedure handle one waiting window message, if any.
void PumpPendingMessage();
