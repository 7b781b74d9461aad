/*
 * Checks the reader and writer for tables whose fields are separated by semicolons. Reads go
 * forward field by field and pass over line ends by themselves, so a test must read or skip fields
 * in file order. The cases cover number conversion, overlong fields, a last line without a line
 * feed, missing files and the choice between mod and plain copy.
 */
#include "core/ExcelFile.h"

#include <gtest/gtest.h>

#include <string>

#include "DataDirFixture.h"

namespace {

class ExcelFileTest : public qortest::DataDirTest {};

TEST_F(ExcelFileTest, ReadsTextNumbersAndEmptyFieldsAcrossLineEnds) {
  for (const char* lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
    Put("db/t.csv", std::string("a;12;;3.5") + lineEnd + "b;7" + lineEnd);
    ExcelFile t("db\\T.CSV");
    ASSERT_TRUE(t.IsOpen());
    char s[16];
    int i = -1;
    float f = 0;
    ASSERT_TRUE(t.ReadString(s));
    EXPECT_STREQ(s, "a");
    ASSERT_TRUE(t.ReadInt(i));
    EXPECT_EQ(i, 12);
    ASSERT_TRUE(t.ReadInt(i));
    EXPECT_EQ(i, 0);  // empty field
    ASSERT_TRUE(t.ReadFloat(f));
    EXPECT_FLOAT_EQ(f, 3.5f);
    EXPECT_TRUE(t.AtLineStart());
    ASSERT_TRUE(t.ReadString(s));
    EXPECT_STREQ(s, "b");  // next line, no stray CR
    ASSERT_TRUE(t.ReadInt(i));
    EXPECT_EQ(i, 7);
    // Nothing follows the last line feed, so this read fails instead of giving an empty field.
    EXPECT_FALSE(t.ReadInt(i));
  }
}

// A field ended by the end of the file instead of a separator or line feed makes the read return
// false. A number is then not stored, while a string is, so callers that stop on false lose the
// last value of such a file.
TEST_F(ExcelFileTest, LastFieldWithoutLineFeedIsTheEndOfTheFile) {
  Put("t.csv", "a;12;;3.5");
  ExcelFile t("t.csv");
  ASSERT_TRUE(t.SkipFields(3));
  float f = -1;
  EXPECT_FALSE(t.ReadFloat(f));
  EXPECT_EQ(f, -1);  // nothing stored

  ExcelFile u("t.csv");
  ASSERT_TRUE(u.SkipFields(3));
  char s[8];
  EXPECT_FALSE(u.ReadString(s));
  EXPECT_STREQ(s, "3.5");  // the text is left although the read reports the end
}

// Line feeds are what is counted, so the last line, which has none, is left out of the 2. Its
// final number is not stored either, and weight still holds the 3.5 of the line before.
TEST_F(ExcelFileTest, FixtureTableWithoutFinalLineFeed) {
  std::string bytes;
  {
    std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/fixtures/no_final_line_feed.csv", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  Put("db/leaders.csv", bytes);
  ExcelFile t("db\\leaders.csv");
  EXPECT_EQ(t.CountLines(), 2u);
  ASSERT_TRUE(t.SkipLines(1));
  char name[8];
  int value = 0;
  double weight = 0;
  ASSERT_TRUE(t.ReadString(name));
  ASSERT_TRUE(t.ReadInt(value));
  ASSERT_TRUE(t.SkipFields(1));
  ASSERT_TRUE(t.ReadDouble(weight));
  EXPECT_STREQ(name, "alpha");
  EXPECT_EQ(value, 12);
  EXPECT_DOUBLE_EQ(weight, 3.5);
  ASSERT_TRUE(t.ReadString(name));
  ASSERT_TRUE(t.ReadInt(value));
  EXPECT_EQ(value, -4);
  ASSERT_TRUE(t.SkipFields(1));
  EXPECT_FALSE(t.ReadDouble(weight));
  EXPECT_DOUBLE_EQ(weight, 3.5);
}

TEST_F(ExcelFileTest, SkipsAndCounts) {
  Put("t.csv", "head;er\nx;1\n");
  ExcelFile t("t.csv");
  EXPECT_TRUE(t.SkipFields(0));
  EXPECT_TRUE(t.SkipLines(0));
  EXPECT_TRUE(t.SkipLines(1));
  char s[8];
  ASSERT_TRUE(t.ReadString(s));
  EXPECT_STREQ(s, "x");
  // After "x" only one line end is left, so skipping two lines fails.
  EXPECT_FALSE(t.SkipLines(2));

  struct Case {
    const char* bytes;
    uint32_t lines;
  };
  // Counting must also return to the start, which the read of "a" below checks. "a\nb\nc" counts
  // as 2 because its last line has no line feed.
  for (const Case& c : {Case{"a\nb\nc\n", 3}, Case{"a\nb\nc", 2}, Case{"", 0}, Case{"a\r\nb\r\n", 2}}) {
    Put("c.csv", c.bytes);
    ExcelFile f("c.csv");
    EXPECT_EQ(f.CountLines(), c.lines) << c.bytes;
    ASSERT_TRUE(f.SkipFields(0));
    if (c.lines) {
      ASSERT_TRUE(f.ReadString(s));  // back at the start
      EXPECT_STREQ(s, "a");
    }
  }
}

// A short keeps the low 16 bits: 70000 - 65536 = 4464. Integers stop at the first character that
// is no digit, so "12abc" gives 12, and leading spaces are passed over.
TEST_F(ExcelFileTest, NumericConversions) {
  Put("t.csv", "70000;12abc; 42;-7;1e2;\n");
  ExcelFile t("t.csv");
  uint16_t sh = 0;
  int i = 0;
  double d = 0;
  ASSERT_TRUE(t.ReadShort(sh));
  EXPECT_EQ(sh, 4464);
  ASSERT_TRUE(t.ReadInt(i));
  EXPECT_EQ(i, 12);
  ASSERT_TRUE(t.ReadInt(i));
  EXPECT_EQ(i, 42);
  ASSERT_TRUE(t.ReadInt(i));
  EXPECT_EQ(i, -7);
  ASSERT_TRUE(t.ReadDouble(d));
  EXPECT_DOUBLE_EQ(d, 100.0);
}

TEST_F(ExcelFileTest, OverlongFieldsAreCutNotOverrun) {
  std::string longText(300, 'x');
  // The first field has 999 characters and the second 1000, so the closing 5 is the last character
  // kept in one and the first one dropped in the other.
  Put("t.csv", std::string(998, '0') + "5;" + std::string(999, '0') + "5;" + longText + ";next\n");
  ExcelFile t("t.csv");
  int i = -1;
  ASSERT_TRUE(t.ReadInt(i));
  EXPECT_EQ(i, 5);  // 999 characters still fit
  ASSERT_TRUE(t.ReadInt(i));
  EXPECT_EQ(i, 0);  // only the first 999 characters are converted
  char small[10];
  // Ten bytes hold nine characters and the ending zero.
  ASSERT_TRUE(t.ReadString(small));
  EXPECT_EQ(std::string(small), std::string(9, 'x'));
  ASSERT_TRUE(t.ReadString(small));
  EXPECT_STREQ(small, "next");  // the rest of the long field was consumed
}

// The mod copy is found although its folders and name differ in case. ExcelFile prefers it, while
// PlainExcelFile passes the mod folder by.
TEST_F(ExcelFileTest, ModFolderCopyComesFirst) {
  Put("db/t.csv", "plain\n");
  Put("MyMod/DB/T.csv", "mod\n");
  SetMod("mymod");
  char s[8];
  {
    ExcelFile t("db\\t.csv");
    ASSERT_TRUE(t.ReadString(s));
    EXPECT_STREQ(s, "mod");
  }
  {
    PlainExcelFile t("db\\t.csv");
    ASSERT_TRUE(t.ReadString(s));
    EXPECT_STREQ(s, "plain");
  }
  // The mod folder is looked up at each open, so clearing it affects the next table at once.
  ModFolder[0] = '\0';
  ExcelFile t("db\\t.csv");
  ASSERT_TRUE(t.ReadString(s));
  EXPECT_STREQ(s, "plain");
}

TEST_F(ExcelFileTest, MissingFileIsReportedAndReadsNothing) {
  ExcelFile t("db\\missing.csv");
  // The fixture answers the prompt with Ignore, so the constructor returns and leaves a closed
  // table whose calls must all fail quietly.
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("excel file not found"), std::string::npos);
  EXPECT_FALSE(t.IsOpen());
  int i = 5;
  char s[4] = "abc";
  EXPECT_FALSE(t.ReadInt(i));
  EXPECT_FALSE(t.ReadString(s));
  // A failed string read still empties the buffer, so old text is not taken for a field.
  EXPECT_STREQ(s, "");
  EXPECT_FALSE(t.SkipLines(1));
  EXPECT_EQ(t.CountLines(), 0u);
  EXPECT_FALSE(t.Rewind());
  EXPECT_FALSE(t.WriteText("x"));

  // A mod path longer than the path buffer is not tried; the plain path still is.
  std::string longMod(250, 'm');
  SetMod(longMod.c_str());
  // The plain path has 809 characters; the 250-character mod name and a separator bring it to
  // 1060.
  std::string dir(200, 'd');
  Put(dir + "/" + dir + "/" + dir + "/" + dir + "/f.csv", "ok\n");
  ExcelFile far((dir + "\\" + dir + "\\" + dir + "\\" + dir + "\\f.csv").c_str());
  char s2[4];
  ASSERT_TRUE(far.ReadString(s2));
  EXPECT_STREQ(s2, "ok");
}

TEST_F(ExcelFileTest, WritesTables) {
  {
    ExcelFile w("out.csv", "w");
    ASSERT_TRUE(w.IsOpen());
    EXPECT_TRUE(w.WriteText("tag"));
    EXPECT_TRUE(w.WriteSeparator());
    EXPECT_TRUE(w.WriteInt(-12));
    EXPECT_TRUE(w.WriteLineEnd());
    EXPECT_TRUE(w.Flush());
  }
  EXPECT_EQ(Get("out.csv"), "tag;-12\n");
}

// ReadChar consumes the whole field "xyz" but keeps only the x; an empty field gives a zero
// character.
TEST_F(ExcelFileTest, PlainReaderTakesFirstCharacter) {
  Put("t.csv", "xyz;;2.5\n");
  PlainExcelFile t("t.csv");
  char c = '?';
  ASSERT_TRUE(t.ReadChar(c));
  EXPECT_EQ(c, 'x');
  ASSERT_TRUE(t.ReadChar(c));
  EXPECT_EQ(c, '\0');
  double d = 0;
  ASSERT_TRUE(t.ReadDouble(d));
  EXPECT_DOUBLE_EQ(d, 2.5);
}

// The name table is shared by the whole process, so the test compares growth instead of totals.
// Three calls add two names and one repeat.
TEST(UniqueNames, CountsRepeatsWithoutRegardToCase) {
  size_t names = GetUniqueNameCount();
  uint32_t repeats = GetUniqueNameRepeats();
  AddUniqueName("UniqueTestName");
  AddUniqueName("uniquetestname");
  AddUniqueName("OtherUniqueName");
  EXPECT_EQ(GetUniqueNameCount(), names + 2);
  EXPECT_EQ(GetUniqueNameRepeats(), repeats + 1);
}

}  // namespace
