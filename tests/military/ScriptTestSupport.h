#pragma once
// Script text in and out for the model tests: a data folder per test, parse errors thrown
// rather than ending the program.
#include <memory>
#include <stdexcept>
#include <string>

#include "core/DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace qortest {

[[noreturn]] inline void ThrowParseError(const char* message) { throw std::runtime_error(message); }

class ScriptTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(ThrowParseError);
  }
  void TearDown() override {
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }

  // A reader over the text, kept open until the next call.
  ScriptReader& Reader(const std::string& text) {
    Put("in.txt", text);
    file_ = std::make_unique<ScriptFile>("in.txt", "r");
    reader_ = ScriptReader(file_.get());
    return reader_;
  }
  // A block's text without its braces, ready for a reader that starts inside the block.
  static std::string Inside(const std::string& written) {
    const size_t open = written.find('{');
    const size_t close = written.rfind('}');
    if (open == std::string::npos || close == std::string::npos) return written;
    return written.substr(open + 1, close - open - 1) + "}";
  }

 private:
  std::unique_ptr<ScriptFile> file_;
  ScriptReader reader_;
};

}  // namespace qortest
