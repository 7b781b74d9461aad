#include "platform/ProgramEnvironment.h"

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// A copy of the environment taken before the program first set a variable of its own.
struct Starting {
  std::vector<std::string> entries;
  std::vector<char*> pointers;
  bool taken = false;
};

Starting& TheStarting() {
  static Starting starting;
  return starting;
}

}  // namespace

void SetProgramVariable(const char* name, const char* value) {
  Starting& s = TheStarting();
  if (!s.taken) {
    for (char** e = environ; e && *e; ++e) s.entries.emplace_back(*e);
    for (std::string& entry : s.entries) s.pointers.push_back(entry.data());
    s.pointers.push_back(nullptr);
    s.taken = true;
  }
  setenv(name, value, 1);
}

char* const* StartingEnvironment() {
  const Starting& s = TheStarting();
  return s.taken ? s.pointers.data() : environ;
}

}  // namespace platform
