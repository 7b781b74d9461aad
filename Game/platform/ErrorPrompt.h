#pragma once
// The modal Abort/Retry/Ignore prompt. With a display it is an SDL message box; with
// none (headless runs, tests) the configured answer is used without asking.
#include <functional>
#include <string>

namespace platform {

enum class PromptAnswer { Abort, Retry, Ignore };

// The answer used when no box can be shown. Taken from QOR2_PROMPT_ANSWER
// ("abort", "retry" or "ignore") when set; Abort otherwise.
void SetConfiguredPromptAnswer(PromptAnswer answer);
PromptAnswer GetConfiguredPromptAnswer();

// Tests replace the prompt with a handler that records the text and answers.
using PromptHandler = std::function<PromptAnswer(const std::string& caption, const std::string& text)>;
void SetPromptHandler(PromptHandler handler);
bool HasPromptHandler();

// Shows the prompt (Retry preselected) and returns the user's choice.
PromptAnswer ShowAbortRetryIgnore(const std::string& caption, const std::string& text);

// True when the prompt can only take the configured answer.
bool IsHeadless();

bool IsDebuggerAttached();
void BreakIntoDebugger();

}  // namespace platform
