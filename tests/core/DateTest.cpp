/*
 * Checks reading a date block from a script file, starting just after its opening brace. Each case
 * writes the text to a file, loads it over a given start date and compares the fields. Parse
 * errors are turned into exceptions so that a test can catch them and read the message.
 */
#include "core/Date.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"

namespace {

[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

class DateTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(Throw);
  }
  void TearDown() override {
    SetParseErrorExit(nullptr);
    DataDirTest::TearDown();
  }
  // The file is kept in file_ so that the test can peek at the token after the block once Load has
  // returned.
  int32_t Load(const std::string& text, GameDate& date) {
    Put("date.txt", text);
    file_ = std::make_unique<ScriptFile>("date.txt", "r");
    ScriptReader reader(file_.get());
    return Date::Load(date, reader);
  }
  std::unique_ptr<ScriptFile> file_;
};

// Month names count from zero, so march is 2, while a number is stored as it stands, so 7 stays 7.
// Values are limited to 0..23 for hours, 0..29 for days and 0..11 for months; a value that is no
// number keeps the old field.
TEST_F(DateTest, ReadsTheFieldsThatAppearAndLimitsThem) {
  struct Case {
    const char* text;
    GameDate start;
    GameDate expected;
  } cases[] = {
      {"year = 1936 month = march day = 4 hour = 5 }", {}, {5, 4, 2, 1936}},
      {"month = december }", {}, {0, 0, 11, 0}},
      {"month = 7 }", {}, {0, 0, 7, 0}},
      {"month = 13 }", {}, {0, 0, 11, 0}},
      {"month = -3 }", {}, {0, 0, 0, 0}},
      {"day = 45 hour = 30 }", {}, {23, 29, 0, 0}},
      {"day = -2 hour = -1 }", {}, {0, 0, 0, 0}},
      {"day = x }", {1, 12, 3, 1940}, {1, 12, 3, 1940}},
      {"year = 1941 }", {1, 12, 3, 1940}, {1, 12, 3, 1941}},
      {"year = abc }", {1, 12, 3, 1940}, {1, 12, 3, 1940}},
      {"}", {1, 2, 3, 4}, {1, 2, 3, 4}},
      // Tokens that form no assignment are passed over up to the brace.
      {"year 1936 day = 3 }", {}, {0, 3, 0, 0}},
  };
  for (const auto& c : cases) {
    GameDate d = c.start;
    EXPECT_EQ(Load(std::string(c.text) + " next", d), 0) << c.text;
    EXPECT_EQ(d, c.expected) << c.text;
    EXPECT_STREQ(file_->Peek().text, "next") << c.text;
  }
}

TEST_F(DateTest, UnknownFieldIsAParseErrorAndACutBlockStops) {
  GameDate d;
  try {
    Load("week = 3 }", d);
    FAIL() << "returned";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "ERROR : (Date : Unexpected field) 'week = 3' Line = 1 file = date.txt");
  }
  // Without the closing brace the result is -1, but fields read before the end stay changed.
  EXPECT_EQ(Load("year = 1936", d), -1);
  EXPECT_EQ(d.year, 1936);
  EXPECT_EQ(Load("year = 1936 day", d), -1);
}

}  // namespace
