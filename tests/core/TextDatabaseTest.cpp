#include "core/TextDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <utility>
#include <vector>
#include <string>

#include "DataDirFixture.h"
#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/KeywordTree.h"
#include "core/TextHelpers.h"
#include "core/TrigTables.h"
#include "core/UserSettings.h"
#include "support/ScopedService.h"

namespace {

// Binary mode keeps the CR and LF bytes that the parser is tested on. A file that cannot be opened
// gives an empty string, so the failure shows up later, in the look-ups.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(QOR_TEST_SOURCE_DIR) + "/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TextDatabaseTest : public qortest::DataDirTest {
 protected:
  // Must be declared before settingsService: members are built in this order and destroyed in
  // reverse, so the registered pointer refers to a living object for as long as the service holds
  // it.
  UserSettings settings;
  ScopedService<UserSettings> settingsService{TheUserSettings, &settings};
};

TEST_F(TextDatabaseTest, ChoosesTheLanguageColumn) {
  Put("config/text.csv", Fixture("text.csv"));
  struct Case {
    uint32_t language;
    const char* hello;
  };
  // The number picks a text column counted from 0 after the key, so language 2 is the fourth field
  // of a line. Each round uses a new database, so no text can be left from the language before.
  for (const Case& c : {Case{0, "Hello"}, Case{2, "Hallo"}, Case{8, "Privet"}, Case{9, "Hi"}}) {
    TextDatabase db;
    db.LoadAll(c.language);
    EXPECT_STREQ(db.GetText("HELLO"), c.hello) << c.language;
    EXPECT_STREQ(db.GetText("hello"), c.hello);
  }
}

TEST_F(TextDatabaseTest, CommentsLineBreaksAndEndMarker) {
  Put("config/text.csv", Fixture("text.csv"));
  TextDatabase db;
  db.LoadAll(0);
  EXPECT_STREQ(db.GetText("LINES"), "a\r\nb");
  EXPECT_STREQ(db.GetText("#COMMENT"), "UNKNOWN STRING WANTED\n");
  // A key of one character is passed over just like a comment line, so looking it up gives the
  // fallback text.
  EXPECT_STREQ(db.GetText("Q"), "UNKNOWN STRING WANTED\n");
  EXPECT_STREQ(db.GetText("HIDDEN"), "UNKNOWN STRING WANTED\n");  // after #EOF
  // A short line gives empty columns and does not swallow the next line.
  EXPECT_STREQ(db.GetText("SHORT"), "Only english");
  EXPECT_STREQ(db.GetText("AFTER"), "After short");
  EXPECT_STREQ(db.GetText("AI_EVENT"), "AI_EVENT");
  EXPECT_STREQ(db.GetText("AI Loaded"), "AI_EVENT");
  EXPECT_STREQ(db.GetText("missing key"), "UNKNOWN STRING WANTED\n");

  // A line too short for the chosen column still stores its key, with an empty text. That differs
  // from an unknown key, which gives the fallback text.
  TextDatabase french;
  french.LoadAll(1);
  EXPECT_STREQ(french.GetText("SHORT"), "");
  EXPECT_STREQ(french.GetText("AFTER"), "Apres");
}

TEST_F(TextDatabaseTest, FileWithoutEndMarkerOrFinalLineFeed) {
  // LAST ends at the end of the file with neither a line feed nor #EOF and must still be stored.
  // The result of LoadAll is not checked here because there is no config/text.csv: the load counts
  // as failed, yet the texts of the other tables are kept.
  Put("config/messages.csv", "FIRST;One;;;;;;;;;;X\nLAST;Two");
  Put("config/new_text.csv", "#;heading\nNEWKEY;New\n");  // exactly eleven fields per line too
  TextDatabase db;
  db.LoadAll(0);
  EXPECT_STREQ(db.GetText("FIRST"), "One");
  EXPECT_STREQ(db.GetText("LAST"), "Two");
  EXPECT_STREQ(db.GetText("NEWKEY"), "New");
}

TEST_F(TextDatabaseTest, LaterFilesOverrideAndReloadReplacesEverything) {
  Put("config/modtext.csv", "KK;from mod\nONLYMOD;m\n");
  Put("config/text.csv", "KK;from text\n");
  // Both tables hold KK, and text.csv is read after modtext.csv, so its text is the one that
  // stays.
  TextDatabase db;
  db.LoadAll(0);
  EXPECT_STREQ(db.GetText("KK"), "from text");
  std::filesystem::remove(root / "config" / "modtext.csv");
  // The file was removed directly, not through the fixture, so the remembered paths are dropped
  // before the second load. ONLYMOD must then be gone, which shows that LoadAll starts from
  // nothing.
  platform::ClearPathCache();
  db.LoadAll(0);
  EXPECT_STREQ(db.GetText("ONLYMOD"), "UNKNOWN STRING WANTED\n");
  EXPECT_STREQ(db.GetText("KK"), "from text");
}

TEST_F(TextDatabaseTest, ModFolderCopyAndSpacesInKeys) {
  Put("mymod/config/text.csv", "KK;modded\nBAD KEY;x\n");
  SetMod("mymod");
  TextDatabase db;
  db.LoadAll(0);
  EXPECT_STREQ(db.GetText("KK"), "modded");
  EXPECT_EQ(prompts.size(), 1u);  // one prompt per space, then stored as it is
  EXPECT_STREQ(db.GetText("BAD KEY"), "x");
}

// LoadAll succeeds when config/text.csv yields at least one text; a file that exists but holds
// just comments fails like a missing one. The name reported on failure is the game's own form with
// a backslash, and it is empty after success.
TEST_F(TextDatabaseTest, AMissingOrEmptyMainTableFailsAndIsNamed) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    bool loads;
  };
  const Case cases[] = {{"missing", nullptr, false},
                        {"empty", "", false},
                        {"comments only", "#;heading\n", false},
                        {"one text", "KK;k\n", true}};
  for (const Case& c : cases) {
    // Takes away the table of the round before, so that the case without a file really has none.
    // Removing a file that does not exist is no error here.
    std::filesystem::remove(root / "config" / "text.csv");
    if (c.text) Put("config/text.csv", c.text);
    Put("config/messages.csv", "FIRST;One\n");  // other tables do not stand in for it
    platform::ClearPathCache();
    TextDatabase db;
    EXPECT_EQ(db.LoadAll(0), c.loads) << c.what;
    EXPECT_STREQ(db.FailedFile(), c.loads ? "" : "config\\text.csv") << c.what;
    EXPECT_STREQ(db.GetText("FIRST"), "One") << c.what;
  }
}

TEST_F(TextDatabaseTest, OverlongKeysAndTextsAreCut) {
  // Both are longer than their limits: of 300 key characters the first 255 are kept, and of 9000
  // text characters the first 8191. The rest of an overlong field has to be passed over without
  // upsetting the columns, or NEXT on the following line would be lost.
  std::string key(300, 'K');
  std::string text(9000, 't');
  Put("config/text.csv", key + ";" + text + ";X\nNEXT;n;X\n");
  TextDatabase db;
  db.LoadAll(0);
  const char* stored = db.GetText(key.substr(0, 255).c_str());
  EXPECT_EQ(std::strlen(stored), 8191u);
  EXPECT_STREQ(db.GetText("NEXT"), "n");
}

TEST_F(TextDatabaseTest, AlternativeUpperCaseFlagFollowsEnglishTexts) {
  Put("config/text.csv", "NO;No\nJANUARY;January\n");
  TextDatabase db;
  // Starts from the opposite value, so the 0 below must come from the load. Loading language 0
  // compares known texts with their English wording: "No" gives 0, and "Nein" gives 1.
  settings.alternativeUpperCase = 1;
  db.LoadAll(0);
  EXPECT_EQ(settings.alternativeUpperCase, 0);

  Put("config/text.csv", "NO;Nein\nJANUARY;January\n");
  db.LoadAll(0);
  EXPECT_EQ(settings.alternativeUpperCase, 1);
  Put("config/text.csv", "NO;No\nJANUARY;January\n");
  // With language 0 this table would set the flag back to 0, so the 1 that remains shows that the
  // load did not touch it.
  db.LoadAll(3);  // other languages leave it alone
  EXPECT_EQ(settings.alternativeUpperCase, 1);
}

// Loaded texts and texts handed in from outside replace each other and are all let go again
// (the sanitizer's leak and double-free checks watch this).
TEST_F(TextDatabaseTest, LoadedAndHandedInTextsReplaceEachOtherAndAreFreed) {
  Put("config/text.csv", Fixture("text.csv"));
  TextDatabase db;
  ASSERT_TRUE(db.LoadAll(0));
  // Insert takes over the array and the database frees it later, so it must come from new char[]
  // and must not be freed here. The size counts the closing zero: 7 letters need 8 bytes.
  db.Insert("HELLO", std::strcpy(new char[8], "outside"));
  db.Insert("EXTRA", std::strcpy(new char[6], "extra"));
  EXPECT_STREQ(db.GetText("HELLO"), "outside");
  // LoadFile belongs between BeginBulk and Build, and the look-ups follow after Build. Unlike
  // LoadAll, this adds to what is stored: HELLO is replaced, while EXTRA, which the file does not
  // set, survives. Reading the file twice makes every text of the first pass a duplicate that has
  // to be freed.
  db.BeginBulk();
  EXPECT_EQ(db.LoadFile("config\\text.csv", 2), db.LoadFile("config\\text.csv", 2));
  db.Build();
  EXPECT_STREQ(db.GetText("HELLO"), "Hallo");
  EXPECT_STREQ(db.GetText("EXTRA"), "extra");
  db.Insert("EXTRA", std::strcpy(new char[7], "again!"));
  EXPECT_STREQ(db.GetText("EXTRA"), "again!");
  ASSERT_TRUE(db.LoadAll(1));
  EXPECT_STREQ(db.GetText("HELLO"), "Bonjour");
  EXPECT_STREQ(db.GetText("EXTRA"), "UNKNOWN STRING WANTED\n");
  // Inserted last and never looked up, so that freeing it is left to the destructor.
  db.Insert("EXTRA", std::strcpy(new char[5], "last"));
}

// The texts a table gives when walked field by field with the table reader, as a list of
// (key, text) in file order, and the number of spaces found in keys.
struct PlainTexts {
  std::vector<std::pair<std::string, std::string>> texts;
  size_t spaces = 0;
};
// The reference for the random tables: it stops at the end of the file or at #EOF, and each stored
// line adds one entry, repeated keys included. Texts are cut at kMaxText by the buffer size, as
// the database cuts them.
PlainTexts ReadPlainly(const char* path, uint32_t language) {
  PlainTexts out;
  ExcelFile table(path);
  char key[TextDatabase::kMaxKey + 1];
  std::vector<char> text(TextDatabase::kMaxText + 1);
  for (;;) {
    if (!table.ReadString(key)) break;
    if (CompareNoCase(key, "#EOF") == 0) break;
    // Tells whether the key was the last field of its line. If so, the reader already stands on
    // the next line, and reading a column or skipping a line now would swallow that line.
    bool lineEnded = table.AtLineStart();
    if (key[0] == '#' || key[0] == '\0' || key[1] == '\0') {
      if (!lineEnded && !table.SkipLines(1)) break;
      continue;
    }
    for (const char* p = key; *p; ++p) out.spaces += *p == ' ';
    text[0] = '\0';
    bool atEnd = false;
    // Walks all language columns but keeps just the wanted one; the others are read into a null
    // buffer. The loop ends early on a short line, which leaves the text empty if the wanted
    // column was not reached.
    for (uint32_t column = 0; column < TextDatabase::kLanguageCount && !lineEnded; ++column) {
      bool wanted = column == language;
      if (!table.ReadString(wanted ? text.data() : nullptr, wanted ? text.size() : 0)) {
        atEnd = true;
        break;
      }
      lineEnded = table.AtLineStart();
    }
    std::string value(text.data());
    // Turns backslash and n into CR LF. Both are two characters, so the length stays the same, and
    // the extra step of i passes over the pair just written. Writing i + 1 < size() instead of i <
    // size() - 1 matters for an empty text, where the subtraction would wrap round.
    for (size_t i = 0; i + 1 < value.size(); ++i)
      if (value[i] == '\\' && value[i + 1] == 'n') value.replace(i++, 2, "\r\n");
    out.texts.emplace_back(key, value);
    // Comes after the entry is stored, so a last line without a line end still counts.
    if (atEnd) break;
    if (!lineEnded && !table.SkipLines(1)) break;
  }
  return out;
}

// Tables of random pieces: separators, both line ends, lone CRs, comments, the end marker,
// escaped line breaks, zero bytes, spaces in keys, short and long lines, no final line end.
TEST_F(TextDatabaseTest, ReadsEveryTableAsTheTableReaderWalksIt) {
  static const char* const pieces[] = {"a", "B", "Zz", "key", ";", ";", ";", ";", "\n", "\r\n", "\r", "#",
                                       "\\n", "\\", " ", "\xe9", "#EOF", "x;y", "\r;"};
  // A fixed seed gives the same tables in every run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(3);
  for (int round = 0; round < 300; ++round) {
    std::string table;
    const int count = static_cast<int>(random() % 120);
    for (int i = 0; i < count; ++i) {
      if (random() % 50 == 0) {
        // Appending the literal "\0" would add nothing, because it would be taken as an empty
        // string; the counted form adds one real zero byte.
        table += std::string(1, '\0');
        continue;
      }
      table += pieces[random() % std::size(pieces)];
    }
    // Every seventh round, beginning with 0, ends in a line whose key and text both go over their
    // limits.
    if (round % 7 == 0) table += std::string(300, 'k') + ";" + std::string(9000, 't') + "\n";
    Put("config/text.csv", table);
    for (uint32_t language : {0u, 3u, 9u}) {
      const PlainTexts plain = ReadPlainly("config\\text.csv", language);
      TextDatabase db;
      prompts.clear();
      db.BeginBulk();
      // The count covers every stored line, so a key that appears twice counts twice, although one
      // text remains for look-ups.
      ASSERT_EQ(db.LoadFile("config\\text.csv", language), static_cast<int32_t>(plain.texts.size())) << round;
      db.Build();
      EXPECT_EQ(prompts.size(), plain.spaces) << round;
      std::vector<std::pair<std::string, std::string>> last;  // the later text of a key wins
      for (const auto& [key, text] : plain.texts) {
        auto same = std::find_if(last.begin(), last.end(),
                                 [&](const auto& e) { return CompareNoCase(e.first.c_str(), key.c_str()) == 0; });
        if (same != last.end())
          same->second = text;
        else
          last.emplace_back(key, text);
      }
      for (const auto& [key, text] : last) ASSERT_STREQ(db.GetText(key.c_str()), text.c_str()) << round << " " << key;
      // The whole load reads its tables its own way: the same texts and prompts.
      TextDatabase whole;
      prompts.clear();
      // The result is left unchecked because a random table may hold no text at all, which LoadAll
      // reports as a failure. Since this folder has no other table, the prompts can be compared
      // with the spaces counted in this one.
      whole.LoadAll(language);
      EXPECT_EQ(prompts.size(), plain.spaces) << round;
      for (const auto& [key, text] : last)
        ASSERT_STREQ(whole.GetText(key.c_str()), text.c_str()) << round << " " << key;
    }
  }
}

// Read on another thread, the tables give the texts of a direct load and keep its prompts back,
// in order; the settings change only when the load is finished.
TEST_F(TextDatabaseTest, ALoadOnAnotherThreadKeepsItsPromptsForLater) {
  // Three keys with one space each make three prompts. Both spellings of NO carry a text other
  // than "No", so the flag becomes 1 whichever of them stays.
  Put("config/modtext.csv", "A KEY;a\r\n");
  Put("config/text.csv", "NO;Nein\r\nJANUARY;January\r\nB KEY;b\r\n");
  Put("config/messages.csv", "C KEY;c\r\nno;Non\r\n");
  TextDatabase direct;
  ASSERT_TRUE(direct.LoadAll(0));
  // Takes the prompts of the direct load and leaves the list empty, so that anything added by the
  // other thread would be noticed.
  const std::vector<std::string> directPrompts = std::exchange(prompts, {});
  ASSERT_EQ(directPrompts.size(), 3u);
  EXPECT_EQ(settings.alternativeUpperCase, 1);

  settings.alternativeUpperCase = 0;
  TextDatabase db;
  TextDatabase::FoundTables tables;
  std::vector<std::string> held;
  bool loaded = false;
  // Finding and reading both happen on the other thread, with prompts going into held instead of
  // the handler. The join must come before loaded, held and db are looked at, because nothing else
  // orders the two threads.
  std::thread([&] {
    TextDatabase::FindTables(tables);
    loaded = db.ReadTables(tables, 0, &held);
  }).join();
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(settings.alternativeUpperCase, 0);
  // The prompt goes in as an argument to "%s", so a percent sign in a key is not taken for a
  // format.
  for (const std::string& prompt : held) ReportCriticalError("%s", prompt.c_str());
  EXPECT_EQ(prompts, directPrompts);
  // The step that changes the settings, kept apart so that the thread owning them can run it after
  // the join.
  db.FinishLoad(0);
  EXPECT_EQ(settings.alternativeUpperCase, 1);
  for (const char* key : {"A KEY", "B KEY", "C KEY", "NO", "JANUARY", "AI Loaded"})
    EXPECT_STREQ(db.GetText(key), direct.GetText(key)) << key;
}

// The mod folder's table takes the place of the plain one and is not merged with it: ONLYPLAIN,
// which just the plain table has, stays unknown.
TEST_F(TextDatabaseTest, AModFoldersTableIsReadBeforeThePlainOne) {
  Put("config/text.csv", "KK;plain\r\nONLYPLAIN;p\r\n");
  Put("mymod/config/text.csv", "KK;modded\r\n");
  SetMod("mymod");
  TextDatabase db;
  ASSERT_TRUE(db.LoadAll(0));
  EXPECT_STREQ(db.GetText("kk"), "modded");
  EXPECT_STREQ(db.GetText("ONLYPLAIN"), "UNKNOWN STRING WANTED\n");
  EXPECT_TRUE(prompts.empty());
}

TEST_F(TextDatabaseTest, GlobalLookupUsesTheProgramDatabase) {
  Put("config/text.csv", "GLOBALKEY;Global\n");
  TheTextDatabase.LoadAll(0);
  EXPECT_STREQ(GetText("globalkey"), "Global");
  // The database is shared by the whole program, so it is emptied again and no text is left for
  // later tests.
  TheTextDatabase.ClearAll();
  EXPECT_STREQ(GetText("globalkey"), "UNKNOWN STRING WANTED\n");
}

TEST(KeywordTree, FindsByNameWithoutCase) {
  KeywordTree tree;
  EXPECT_EQ(tree.GetId("yes"), -1);
  tree.Insert("yes", "yes", 12);
  tree.Insert("no", "no", 13);
  tree.Insert("zebra", "zebra", 14);
  EXPECT_EQ(tree.GetId("YES"), 12);
  EXPECT_EQ(tree.GetId("No"), 13);
  EXPECT_STREQ(tree.GetText("ZEBRA"), "zebra");
  EXPECT_STREQ(tree.GetText("maybe"), "UNKNOWN STRING WANTED\n");
  EXPECT_EQ(tree.GetId("maybe"), -1);
}

// Names that differ in case alone count as duplicates. The second entry is still inserted, as the
// left child of the first, but a look-up meets the first one on its way and returns id 1.
TEST(KeywordTree, DuplicateIsReportedAndGoesLeft) {
  std::vector<std::string> prompts;
  platform::SetPromptHandler([&](const std::string&, const std::string& text) {
    prompts.push_back(text);
    return platform::PromptAnswer::Ignore;
  });
  KeywordTree tree;
  tree.Insert("name", "first", 1);
  tree.Insert("NAME", "second", 2);
  // The handler refers to the local prompts list, so it is removed before the first ASSERT, which
  // may leave the function early.
  platform::SetPromptHandler(nullptr);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Duplicate string in text database NAME"), std::string::npos);
  EXPECT_EQ(tree.GetId("name"), 1);
  ASSERT_NE(tree.left, nullptr);
  EXPECT_EQ(tree.left->id, 2u);
}

TEST(TextHelpers, UpperCasesBothModes) {
  UserSettings settings;
  ScopedService settingsService(TheUserSettings, &settings);
  char out[16];
  // In normal mode E9 becomes C9 (less 20 hex) and 9A becomes 8A (less 10 hex), FF goes to 9F, and
  // F7 has no capital and stays.
  ToUpperText("abc \xE9\xFF\xF7\x9A", out);
  EXPECT_STREQ(out, "ABC \xC9\x9F\xF7\x8A");
  settings.alternativeUpperCase = 1;
  // The alternative mode maps B8 to A8 and FF to DF instead. The literal is split because a, b and
  // c are hex digits and would otherwise be read as part of the \xB8 escape.
  ToUpperText("\xE0\xB8" "abc\xFF", out);
  EXPECT_STREQ(out, "\xC0\xA8" "abc\xDF");
  char tiny[3];
  ToUpperText("abcdef", tiny);
  EXPECT_STREQ(tiny, "ab");
  ScopedService noSettings(TheUserSettings, nullptr);
  ToUpperText("\xE0z", out);  // no settings object: the normal mode
  EXPECT_STREQ(out, "\xC0Z");
}

TEST(TextHelpers, CopyCompareAndParse) {
  char out[4];
  CopyString("abcdef", out);
  EXPECT_STREQ(out, "abc");
  CopyString("x", out);
  EXPECT_STREQ(out, "x");
  EXPECT_EQ(CompareNoCase("Name", "nAME"), 0);
  // Compared as raw bytes, "a" (97) would come after "B" (66); the negative result shows that case
  // is folded before ordering.
  EXPECT_LT(CompareNoCase("a", "B"), 0);
  EXPECT_GT(CompareNoCase("ab", "A"), 0);
  EXPECT_DOUBLE_EQ(ParseFloat("2.5abc"), 2.5);
  EXPECT_DOUBLE_EQ(ParseFloat("-0.75"), -0.75);
  EXPECT_DOUBLE_EQ(ParseFloat("none"), 0.0);
}

// Numbers read as strtod reads them, to the last bit: the written forms, long and odd ones.
TEST(TextHelpers, ParseFloatEqualsStrtod) {
  std::vector<std::string> texts = {"0",     "-0",         "-0.0000",          "1.",          ".5",       "-.5",
                                    "007.25", "0.1",       "123456789012345", "1234567890123456", "0.123456789",
                                    "1e5",   " 2.5",       "+3",               "-",           ".",        "1.2.3",
                                    "99999999.99999999", "0.000000005", "12.5000x", "nan", "inf"};
  // The writers' own form and its near misses.
  for (const char* text : {"999.9999", "-0.0001", "000.0000", "1000.0000", "12.500", "12.50000", "-1.2345"})
    texts.emplace_back(text);
  std::mt19937 random(131);
  char text[64];
  for (int i = 0; i < 100000; ++i) {
    // Up to 15 digits before the point and 9 after it, so at most 26 characters with sign and
    // point, well inside the buffer. With no digits at all a point is still written, which also
    // tests "." and "-.".
    const int whole = static_cast<int>(random() % 16), decimals = static_cast<int>(random() % 10);
    int n = 0;
    if (random() % 2) text[n++] = '-';
    for (int d = 0; d < whole; ++d) text[n++] = static_cast<char>('0' + random() % 10);
    if (decimals > 0 || whole == 0) text[n++] = '.';
    for (int d = 0; d < decimals; ++d) text[n++] = static_cast<char>('0' + random() % 10);
    text[n] = '\0';
    texts.emplace_back(text);
  }
  for (const std::string& t : texts) {
    const double expected = std::strtod(t.c_str(), nullptr), got = ParseFloat(t.c_str());
    // Compares the bits, because == would take -0.0 for 0.0 and would find NaN unequal to itself.
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << t;
  }
}

TEST(TrigTables, RotatesPoints) {
  InitTrigTables();
  EXPECT_FLOAT_EQ(SineTable[90], 1.0f);
  // The table runs on past a full turn: 449 is 359 + 90.
  EXPECT_FLOAT_EQ(SineTable[449], static_cast<float>(std::sin(449 * 0.017453292519444445)));
  struct Case {
    int16_t x, y, degrees;
    int32_t dx, dy, outX, outY;
  };
  // Any 16-bit angle is allowed and the results are cut toward zero. -32768 is -8 after 91 full
  // turns, so (10, 0) gives 9.90 and -1.39, stored as 9 and -1. (7, 3) at 45 degrees gives 2.83
  // and 7.07, stored as 2 and 7. The offset is added to the turned point, as 10 + 5 = 15 shows.
  for (const Case& c : {Case{10, 0, 90, 0, 0, 0, 10}, Case{10, 0, 0, 5, 5, 15, 5}, Case{10, 0, 180, 0, 0, -10, 0},
                        Case{10, 0, -90, 0, 0, 0, -10}, Case{10, 0, 450, 0, 0, 0, 10},
                        Case{10, 0, -32768, 0, 0, 9, -1}, Case{7, 3, 45, 0, 0, 2, 7}}) {
    int32_t x = 99, y = 99;
    RotatePoint(x, y, c.x, c.y, c.degrees, c.dx, c.dy);
    EXPECT_EQ(x, c.outX) << c.degrees;
    EXPECT_EQ(y, c.outY) << c.degrees;
  }
}

}  // namespace
