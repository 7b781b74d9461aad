#pragma once
// The program's diagnostics: history log, debug log, critical-error prompt, trace hook.
// All are printf-style and may be called before a game exists.
#include <cstdint>
#include <functional>

struct GameDate;

#define QOR_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// Appends one line to history.txt, prefixed with the date the date source gives (once a
// game has started).
void HistoryLog(const char* format, ...) QOR_PRINTF(1, 2);
// Where the history log's date comes from: the source fills the date and answers true when
// the line is to carry one. The session installs it; none: no line carries a date.
void SetHistoryDateSource(bool (*source)(GameDate& date));
// Appends the text unchanged to savedebug.txt.
void SaveDebugLog(const char* format, ...) QOR_PRINTF(1, 2);
// One dated line of invasions.txt: "year-mm-dd : " (the calendar date, month and day from 1)
// and the text as it stands (no format).
void InvasionLog(const GameDate& date, const char* text);
// Shows "Critical error!" with Abort, Retry and Ignore; returns only when the user goes on.
void ReportCriticalError(const char* format, ...) QOR_PRINTF(1, 2);
// Work that must come before the next critical-error prompt of the calling thread (prompts
// that an earlier step kept back, so that they keep their order): run once, before that
// prompt, then forgotten. An empty one forgets what was set.
void SetBeforeNextPrompt(std::function<void()> work);
// Accepts a diagnostic and does nothing with it.
void DebugTrace(const char* format, ...) QOR_PRINTF(1, 2);
// The computer opponent's trace lines: discarded unless someone listens (tests do); only
// formatted then.
void AILog(const char* format, ...) QOR_PRINTF(1, 2);
void SetAILogListener(std::function<void(const char* line)> listener);
// Whether anyone listens: a trace line's costly arguments need not be made otherwise.
bool IsAILogHeard();

// Set when the command line is "DEBUG": event processing then traces every event to
// savedebug.txt.
extern uint8_t DebugFlag;
