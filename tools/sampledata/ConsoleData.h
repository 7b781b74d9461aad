#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The texts the console prints: the name of the language loaded, and the names of its event.
std::vector<std::pair<std::string, std::string>> ConsoleTexts();
// An event that nothing fires but the console's `event` command: Germany is declared war on.
void WriteConsoleEvents(DataFolder& out);

}  // namespace sample
