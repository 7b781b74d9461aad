/*
 * Passes each formatted line to one replaceable hook, and skips the formatting altogether when no
 * hook is set or the format is null.
 */
#include "core/ConsoleLines.h"

#include <string>
#include <utility>

namespace {

ConsoleLineHook& Hook() {
  static ConsoleLineHook hook;
  return hook;
}

}  // namespace

void InstallConsoleLineHook(ConsoleLineHook hook) { Hook() = std::move(hook); }

void PrintConsoleLine(const char* format, std::initializer_list<FormatArg> args) {
  if (!Hook() || !format) return;
  std::string line = FormatCheckedArgs(format, args);
  if (line.size() > kConsoleLineLength) line.resize(kConsoleLineLength);
  Hook()(line.c_str());
}
