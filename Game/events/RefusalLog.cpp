/*
 * Formats a refusal into a fixed line, then counts and perhaps logs it under one mutex. Every
 * count but the running total belongs to a time window, which Roll restarts lazily when a later
 * call finds it has passed; no timer drives it.
 */
#include "events/RefusalLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

// A cut line still ends its line.
void EndCutLine(char (&line)[256], int length) {
  // vsnprintf returns the uncut length: at 300, the text ends at index 254 and the zero sits at
  // 255, so the newline replaces the last character.
  if (length >= static_cast<int>(sizeof line)) line[sizeof line - 2] = '\n';
}

}  // namespace

void RefusalLog::Refuse(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  EndCutLine(line, length);
  Write(0, line);
}

void RefusalLog::RefuseFrom(uint32_t player, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  EndCutLine(line, length);
  Write(player, line);
}

void RefusalLog::Write(uint32_t player, const char* line) {
  std::lock_guard lock(mutex);
  ++count;
  // Rolling first puts this refusal in the new window. Of 15 in one window, 10 are written and 5
  // wait for the next roll's sum.
  Roll(clock());
  CountAgainst(player);
  if (linesInWindow >= kLinesPerWindow) {
    ++unlogged;
    return;
  }
  ++linesInWindow;
  SaveDebugLog("%s", line);
}

void RefusalLog::CountFrom(uint32_t player) {
  std::lock_guard lock(mutex);
  Roll(clock());
  CountAgainst(player);
}

void RefusalLog::CountAgainst(uint32_t player) {
  if (player == 0) return;
  Sender* place = nullptr;
  for (Sender& s : senders) {
    if (s.player == player) {
      place = &s;
      break;
    }
    // The search goes on past a free place, since Forget may have opened one ahead of the player's
    // own entry.
    if (!place && s.player == 0) place = &s;
  }
  if (!place) return;
  place->player = player;
  ++place->inWindow;
}

bool RefusalLog::IsFlooding(uint32_t player) const {
  std::lock_guard lock(mutex);
  // Id 0 marks a free place, so it must never match.
  for (const Sender& s : senders)
    if (player != 0 && s.player == player) return s.inWindow >= kFloodPerWindow;
  return false;
}

void RefusalLog::Forget(uint32_t player) {
  std::lock_guard lock(mutex);
  for (Sender& s : senders)
    if (player != 0 && s.player == player) s = Sender{};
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
  // The first call opens a window whatever the clock reads.
  if (windowOpen && now - windowStart < kWindow) return;
  if (unlogged > 0)
    SaveDebugLog("Network: %llu more refused messages not logged\n",
                 static_cast<unsigned long long>(unlogged));
  unlogged = 0;
  windowStart = now;
  windowOpen = true;
  linesInWindow = 0;
  // Players keep their places across windows; only Forget frees one.
  for (Sender& s : senders) s.inWindow = 0;
}

RefusalLog& NetworkRefusals() {
  static RefusalLog log;
  return log;
}
