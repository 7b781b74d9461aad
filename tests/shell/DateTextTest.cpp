/*
 * Formats game dates into fixed buffers and compares the text. The formatters replace the letters
 * of the global DateFormat and TimeFormat and take month names from the text database. Each test
 * therefore depends on SetUp loading its own small text table and setting both formats, and
 * TearDown puts the formats back for later tests.
 */
#include "shell/DateText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/DataDirFixture.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"

namespace {

class DateTextTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    // The short form of May has its own key, MAYS, since MAY is already the full name; the
    // different text shows which key was used.
    Put("config/text.csv",
        "#;English;x\n"
        "JULY;JULY;x\nMAY;MAY;x\nMAYS;MAYS-SHORT;x\nJUL;JUL;x\nDECEMBER;December;x\n"
        "TIME;H:00 M D, Y;x\nDATE;D. M Y;x\n");
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    // Set after the load, so the tests start from these formats whatever the load did with the
    // TIME and DATE rows.
    CopyString("M D, Y", DateFormat);
    CopyString("H:00 M D, Y", TimeFormat);
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    CopyString("M D, Y", DateFormat);
    CopyString("H:00 M D, Y", TimeFormat);
    DataDirTest::TearDown();
  }
};

TEST_F(DateTextTest, DefaultFormats) {
  char buffer[64];
  // The arguments are hour, day, month and year, with day and month counted from 0: day 4 of month
  // 6 is July 5.
  FormatGameDateTime(buffer, GameDate(13, 4, 6, 1941));
  EXPECT_STREQ(buffer, "13:00 JULY 5, 1941");
  FormatGameDateTime(buffer, GameDate(0, 0, 6, 1941));
  EXPECT_STREQ(buffer, "0:00 JULY 1, 1941");
  FormatGameDate(buffer, GameDate(23, 29, 11, 1936));
  EXPECT_STREQ(buffer, "December 30, 1936");
  FormatGameDateTimeShort(buffer, GameDate(13, 4, 6, 1941));
  EXPECT_STREQ(buffer, "13:00 JUL 5, 1941");
  FormatGameDateTimeShort(buffer, GameDate(7, 0, 4, 1940));
  EXPECT_STREQ(buffer, "7:00 MAYS-SHORT 1, 1940");
  FormatGameDateTime(buffer, GameDate(7, 0, 4, 1940));
  EXPECT_STREQ(buffer, "7:00 MAY 1, 1940");
}

TEST_F(DateTextTest, FormatLettersEverywhereOthersCopied) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"Y-M-D", "1941-JULY-5"},
      {"Day H", "5ay 13"},             // a format letter inside a word is replaced too
      {"d m y h", "d m y h"},          // lower case stays
      {"", ""},
      {"%s %d", "%s %d"},              // never used as a printf format
  };
  char buffer[64];
  for (const Case& c : cases) {
    CopyString(c.format, DateFormat);
    // The hour is passed too, because an H is replaced even in the date format.
    FormatGameDate(buffer, GameDate(13, 4, 6, 1941));
    EXPECT_STREQ(buffer, c.expected) << c.format;
  }
}

TEST_F(DateTextTest, MonthTakenModuloTwelveAndMissingKeysShowTheUnknownText) {
  char buffer[64];
  CopyString("M", DateFormat);
  // 18 modulo 12 is 6, which is July.
  GameDate date(0, 0, 18, 1941);  // not normalised
  FormatGameDate(buffer, date);
  EXPECT_STREQ(buffer, "JULY");
  // Month 0 has no row in this table, so the database's text for unknown keys appears, line break
  // included.
  FormatGameDate(buffer, GameDate(0, 0, 0, 1941));
  EXPECT_STREQ(buffer, "UNKNOWN STRING WANTED\n");
}

TEST_F(DateTextTest, ResultIsCutToTheBuffer) {
  char small[8];
  std::memset(small, 'X', sizeof small);
  FormatGameDateTime(small, GameDate(13, 4, 6, 1941));
  // Eight bytes hold seven characters and the terminator. The X's put in beforehand would show a
  // missing terminator.
  EXPECT_STREQ(small, "13:00 J");
  char one[1] = {'X'};
  FormatGameDateTime(one, GameDate(13, 4, 6, 1941));
  EXPECT_EQ(one[0], '\0');
}

}  // namespace
