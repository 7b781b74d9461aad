#pragma once
// Diagnostic lines for the in-game console. The console installs the hook while it exists
// and shows the lines only while its print switch is on; without a hook lines go nowhere.
#include <functional>
#include <initializer_list>

#include "core/FormatArgs.h"

// The longest console line; longer ones are cut.
inline constexpr size_t kConsoleLineLength = 255;

using ConsoleLineHook = std::function<void(const char* line)>;
// Replaces the hook; an empty one removes it.
void InstallConsoleLineHook(ConsoleLineHook hook);
// The format filled by the checked formatter (a format that does not fit its arguments
// stands as it is), cut to kConsoleLineLength, handed to the hook.
void PrintConsoleLine(const char* format, std::initializer_list<FormatArg> args = {});
