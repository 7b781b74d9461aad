#pragma once
// Script tests that read whole scenario texts through the scenario reader.
#include <stdexcept>
#include <string>

#include "core/ScriptFile.h"
#include "military/ScriptTestSupport.h"
#include "scenario/ScenarioReader.h"

namespace qortest {

class ScenarioTest : public ScriptTest {
 protected:
  // Reads a whole scenario text; the parse error's text, or "" when it reads.
  std::string ReadAll(const std::string& text) {
    Put("s.kqg", text);
    ScriptFile file("s.kqg", "r");
    ScenarioReader reader(&file);
    try {
      ReadWholeScenarioFile(reader);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
};

}  // namespace qortest
