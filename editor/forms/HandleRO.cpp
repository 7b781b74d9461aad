/*
 * Turns the result of the read-only prompt into the answer given back to the save routine; a
 * handler made without a prompt leaves that answer as it was.
 */
#include "forms/HandleRO.h"

namespace forms {

void ApplyModalResult(int modalResult, TReadOnlyAnswer& answer) {
  switch (modalResult) {
    case mrYes: answer = raYes; break;
    case mrNo:
    case mrCancel: answer = raNo; break;
    case mrAbort: answer = raAbort; break;
    case mrYesToAll: answer = raYesToAll; break;
    case mrNoToAll: answer = raNoToAll; break;
    default: break;
  }
}

TReadOnlyEvent MakeReadOnlyHandler(TReadOnlyPrompt* prompt) {
  return [prompt](vcl::TObject*, const std::string& fileName, TReadOnlyAnswer& answer) {
    if (prompt) ApplyModalResult(prompt->Ask(fileName), answer);
  };
}

}  // namespace forms
