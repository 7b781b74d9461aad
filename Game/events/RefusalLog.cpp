#include "events/RefusalLog.h"

#include <cstdarg>
#include <cstdio>

void RefusalLog::Refuse(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // A cut line still ends its line.
  if (length >= static_cast<int>(sizeof line)) line[sizeof line - 2] = '\n';
  std::lock_guard lock(mutex);
  ++count;
  Roll(clock());
  if (linesInWindow >= kLinesPerWindow) {
    ++unlogged;
    return;
  }
  ++linesInWindow;
  SaveDebugLog("%s", line);
}

void RefusalLog::Flush() {
  std::lock_guard lock(mutex);
  if (unlogged > 0) Roll(clock());
}

uint64_t RefusalLog::Count() const {
  std::lock_guard lock(mutex);
  return count;
}

uint64_t RefusalLog::Unlogged() const {
  std::lock_guard lock(mutex);
  return unlogged;
}

void RefusalLog::SetClock(Clock::time_point (*source)()) {
  std::lock_guard lock(mutex);
  clock = source ? source : &Clock::now;
}

void RefusalLog::Roll(Clock::time_point now) {
  if (windowOpen && now - windowStart < kWindow) return;
  if (unlogged > 0)
    SaveDebugLog("Network: %llu more refused messages not logged\n",
                 static_cast<unsigned long long>(unlogged));
  unlogged = 0;
  windowStart = now;
  windowOpen = true;
  linesInWindow = 0;
}

RefusalLog& NetworkRefusals() {
  static RefusalLog log;
  return log;
}
