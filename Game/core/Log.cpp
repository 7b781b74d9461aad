#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "core/GameDate.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"

uint8_t DebugFlag = 0;

namespace {

struct LogFile {
  FILE* handle = nullptr;
  std::string path;
};

// Opens a log in the data folder for appending; retried on the next call when it could not
// be opened, and opened anew when the data folder changed (the lines go where the game is).
FILE* OpenLog(LogFile& log, const char* name) {
  auto path = platform::ResolveForWrite(name);
  if (!path || (log.handle && log.path == *path)) return log.handle;
  if (log.handle) std::fclose(log.handle);
  log.handle = std::fopen(path->c_str(), "a");
  log.path = *path;
  return log.handle;
}

LogFile g_history;
LogFile g_debug;
LogFile g_invasions;
bool (*g_historyDate)(GameDate& date) = nullptr;

// Set and taken under the lock: other threads may prompt meanwhile.
struct BeforePrompt {
  std::mutex mutex;
  std::thread::id thread;
  std::function<void()> work;
} g_beforePrompt;

std::function<void()> TakeBeforePrompt() {
  std::lock_guard lock(g_beforePrompt.mutex);
  if (!g_beforePrompt.work || g_beforePrompt.thread != std::this_thread::get_id()) return {};
  return std::exchange(g_beforePrompt.work, {});
}

// Formats into a buffer of the given size; longer messages are cut, never overrun.
std::string FormatBounded(size_t size, const char* format, va_list args) {
  std::string buf(size, '\0');
  int n = std::vsnprintf(buf.data(), size, format, args);
  buf.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1));
  return buf;
}

}  // namespace

void HistoryLog(const char* format, ...) {
  FILE* f = OpenLog(g_history, "history.txt");
  if (!f) return;
  GameDate d;
  if (g_historyDate && g_historyDate(d)) {
    std::fprintf(f, "%d-%02d-%02d : ", d.year, d.month, d.day);
  }
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputs("\n", f);
  std::fflush(f);
}

void SetHistoryDateSource(bool (*source)(GameDate& date)) { g_historyDate = source; }

void SaveDebugLog(const char* format, ...) {
  FILE* f = OpenLog(g_debug, "savedebug.txt");
  if (!f) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fflush(f);
}

void InvasionLog(const GameDate& date, const char* text) {
  FILE* f = OpenLog(g_invasions, "invasions.txt");
  if (!f) return;
  // The date keeps month and day from 0; the log shows the calendar's.
  std::fprintf(f, "%d-%02d-%02d : %s\n", date.year, date.month + 1, date.day + 1, text ? text : "");
  std::fflush(f);
}

void SetBeforeNextPrompt(std::function<void()> work) {
  std::lock_guard lock(g_beforePrompt.mutex);
  g_beforePrompt.thread = std::this_thread::get_id();
  g_beforePrompt.work = std::move(work);
}

void ReportCriticalError(const char* format, ...) {
  // Taken first: the work may prompt itself.
  if (std::function<void()> before = TakeBeforePrompt()) before();
  va_list args;
  va_start(args, format);
  std::string message = FormatBounded(1024, format, args);
  va_end(args);
  char prompt[1024];
  std::snprintf(prompt, sizeof prompt, "\n---  %s  ---\nDo you still want to continue?", message.c_str());
  DebugTrace("%s", prompt);

  // Without a screen (and nobody scripting the answer) the text must still reach someone.
  if (platform::IsHeadless() && !platform::HasPromptHandler()) {
    std::fprintf(stderr, "Critical error! %s\n", prompt);
    SaveDebugLog("Critical error! %s\n", prompt);
  }
  switch (platform::ShowAbortRetryIgnore("Critical error!", prompt)) {
    case platform::PromptAnswer::Abort:
      std::_Exit(3);
    case platform::PromptAnswer::Retry:
      // With no debugger attached a breakpoint would only kill us: go on as with Ignore.
      if (platform::IsDebuggerAttached()) platform::BreakIntoDebugger();
      break;
    case platform::PromptAnswer::Ignore:
      break;
  }
}

void DebugTrace(const char* /*format*/, ...) {}

namespace {
std::function<void(const char*)> g_aiLogListener;
}  // namespace

void SetAILogListener(std::function<void(const char* line)> listener) { g_aiLogListener = std::move(listener); }

bool IsAILogHeard() { return static_cast<bool>(g_aiLogListener); }

void AILog(const char* format, ...) {
  if (!g_aiLogListener || !format) return;
  va_list args;
  va_start(args, format);
  const std::string line = FormatBounded(1024, format, args);
  va_end(args);
  g_aiLogListener(line.c_str());
}
