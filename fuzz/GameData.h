#pragma once
// The game's file-reading fuzz targets: their folder is the data folder, critical-error
// prompts are answered with Ignore, and the logs a long run appends to are emptied now
// and then.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"

namespace fuzzsupport {

inline const std::string& DataFolder() {
  static const std::string& dir = [] () -> const std::string& {
    const std::string& made = WorkFolder();
    platform::SetDataRoot(made);
    platform::SetPromptHandler([](const std::string&, const std::string&) { return platform::PromptAnswer::Ignore; });
    return made;
  }();
  return dir;
}

// The input as a data file of that name, seen by the next lookups.
inline void WriteDataFile(const char* name, const uint8_t* data, size_t size) {
  DataFolder();
  WriteInput(name, data, size);
  platform::ClearPathCache();
}

inline void TrimLogs() {
  static unsigned calls = 0;
  if (++calls % 4096 != 0) return;
  for (const char* name : {"/savedebug.txt", "/history.txt"}) std::remove((DataFolder() + name).c_str());
  platform::ClearPathCache();
}

}  // namespace fuzzsupport
