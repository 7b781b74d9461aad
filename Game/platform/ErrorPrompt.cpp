/*
 * Asks whether to abort, retry or ignore an error and returns the choice. A prompt tries its
 * sources in order: the installed handler, then the configured answer where there is no usable
 * display, then an SDL message box, with the configured answer again if the box fails. The handler
 * and the answer are shared between threads under one mutex, and an answer set in code outranks
 * the environment variable.
 */
#include "platform/ErrorPrompt.h"

#include <SDL.h>
#include <strings.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/VideoStart.h"

namespace platform {
namespace {

std::mutex g_mutex;
bool g_answerSet = false;
PromptAnswer g_answer = PromptAnswer::Abort;
PromptHandler g_handler;

PromptAnswer AnswerFromEnvironment() {
  const char* env = std::getenv("QOR2_PROMPT_ANSWER");
  if (!env) return PromptAnswer::Abort;
  if (strcasecmp(env, "ignore") == 0) return PromptAnswer::Ignore;
  if (strcasecmp(env, "retry") == 0) return PromptAnswer::Retry;
  return PromptAnswer::Abort;
}

}  // namespace

void SetConfiguredPromptAnswer(PromptAnswer answer) {
  std::lock_guard lock(g_mutex);
  g_answer = answer;
  g_answerSet = true;
}

PromptAnswer GetConfiguredPromptAnswer() {
  std::lock_guard lock(g_mutex);
  return g_answerSet ? g_answer : AnswerFromEnvironment();
}

void SetPromptHandler(PromptHandler handler) {
  std::lock_guard lock(g_mutex);
  g_handler = std::move(handler);
}

bool IsHeadless() {
  // Video started for a window not shown yet is no display to prompt on.
  if (VideoWaitsForWindow() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

bool HasPromptHandler() {
  std::lock_guard lock(g_mutex);
  return static_cast<bool>(g_handler);
}

PromptAnswer ShowAbortRetryIgnore(const std::string& caption, const std::string& text) {
  PromptHandler handler;
  {
    // The handler is copied under the lock and called after its release: the mutex is not
    // recursive, so a handler that calls SetPromptHandler would otherwise lock it twice.
    std::lock_guard lock(g_mutex);
    handler = g_handler;
  }
  if (handler) return handler(caption, text);
  if (IsHeadless()) return GetConfiguredPromptAnswer();

  const SDL_MessageBoxButtonData buttons[] = {
      {0, 0, "Abort"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Retry"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Ignore"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_ERROR;
  data.window = SDL_GetKeyboardFocus();
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = 3;
  data.buttons = buttons;
  int id = -1;
  if (SDL_ShowMessageBox(&data, &id) != 0) return GetConfiguredPromptAnswer();
  switch (id) {
    case 0: return PromptAnswer::Abort;
    case 1: return PromptAnswer::Retry;
    // Button 2, and also an id of -1, left when the box is closed without a button.
    default: return PromptAnswer::Ignore;
  }
}

bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number follows the 10 characters of the label; atoi skips the tab between them, and 0
    // means no tracer.
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  }
  return false;
}

void BreakIntoDebugger() { std::raise(SIGTRAP); }

}  // namespace platform
