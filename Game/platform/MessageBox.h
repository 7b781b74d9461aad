#pragma once
// A plain modal message with an OK button. Headless, the text goes to standard error.
#include <string>

namespace platform {

void ShowMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
