#pragma once
// The program's diagnostics: history log, debug log, critical-error prompt, trace hook.
// All are printf-style and may be called before a game exists.
#include <cstdint>

#define QOR_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// Appends one line to history.txt, prefixed with the game date once a game has started.
void HistoryLog(const char* format, ...) QOR_PRINTF(1, 2);
// Appends the text unchanged to savedebug.txt.
void SaveDebugLog(const char* format, ...) QOR_PRINTF(1, 2);
// Shows "Critical error!" with Abort, Retry and Ignore; returns only when the user goes on.
void ReportCriticalError(const char* format, ...) QOR_PRINTF(1, 2);
// Accepts a diagnostic and does nothing with it.
void DebugTrace(const char* format, ...) QOR_PRINTF(1, 2);

// Set when the command line is "DEBUG": event processing then traces every event to
// savedebug.txt.
extern uint8_t DebugFlag;
