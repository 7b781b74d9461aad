#pragma once
// What the log band under the map tells the player, as the program tests read it.
#include <cstddef>
#include <string>

#include "ui/MessageLogWindow.h"

namespace qortest {

// The newest line from entry `from` on that holds the text; empty when none does.
inline std::string LastLogLineWith(size_t from, const char* text) {
  std::string found;
  if (TheMessageLogWindow)
    for (size_t i = from; i < TheMessageLogWindow->entries.size(); ++i)
      if (TheMessageLogWindow->entries[i]->text.find(text) != std::string::npos) found = TheMessageLogWindow->entries[i]->text;
  return found;
}

}  // namespace qortest
