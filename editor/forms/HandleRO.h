#pragma once
// The "Overwriting read only file" prompt and the read-only handler that turns its
// modal result into the save routine's answer.
#include <string>

#include "SaveDocument.h"

namespace forms {

// Modal results of the prompt's buttons; mrCancel is the close box or Esc.
enum TModalResult : int { mrNone = 0, mrCancel = 2, mrAbort = 3, mrYes = 6, mrNo = 7, mrNoToAll = 9, mrYesToAll = 10 };

// Shows the prompt modally for one file and returns the button's modal result.
class TReadOnlyPrompt {
 public:
  virtual ~TReadOnlyPrompt() = default;
  virtual int Ask(const std::string& fileName) = 0;
};

inline constexpr const char* kHandleROCaption = "Overwriting read only file";
inline constexpr const char* kHandleROText = "is currently flagged as read-only. Do you want to overwrite it?";

// Any other modal result leaves the answer unchanged.
void ApplyModalResult(int modalResult, TReadOnlyAnswer& answer);

// A TReadOnlyEvent that asks through prompt, which must outlive it.
TReadOnlyEvent MakeReadOnlyHandler(TReadOnlyPrompt* prompt);

}  // namespace forms
