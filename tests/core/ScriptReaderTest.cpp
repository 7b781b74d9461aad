#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DataDirFixture.h"
#include "core/CountryTagLookup.h"
#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"

namespace {

struct ParseErrorThrown : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowParseError(const char* message) { throw ParseErrorThrown(message); }

class ScriptReaderTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    SetParseErrorExit(ThrowParseError);
  }
  void TearDown() override {
    SetParseErrorExit(nullptr);
    reader_.file = nullptr;
    file_.reset();
    DataDirTest::TearDown();
  }

  ScriptReader& Read(const std::string& text, const char* name = "test.txt") {
    Put(name, text);
    file_ = std::make_unique<ScriptFile>(name, "r");
    reader_.file = file_.get();
    return reader_;
  }
  const Token& Next() { return file_->Peek(); }

  template <class T>
  static std::vector<T> Values(const List<T>& list) {
    std::vector<T> out;
    for (auto it = list.Begin(); it.IsValid();) out.push_back(it.Next().Get());
    return out;
  }

  std::unique_ptr<ScriptFile> file_;
  ScriptReader reader_;
};

TEST_F(ScriptReaderTest, ReadAssignmentResults) {
  ScriptReader& r = Read("a = 1");
  ASSERT_EQ(r.ReadAssignment(), 1);
  EXPECT_EQ(r.key.id, 1232u);
  EXPECT_STREQ(r.key.text, "a");
  EXPECT_EQ(r.op.id, 1u);
  EXPECT_EQ(r.value.id, 1229u);
  EXPECT_STREQ(r.value.text, "1");
  EXPECT_EQ(r.ReadAssignment(), -1);

  EXPECT_EQ(Read("a 1").ReadAssignment(), -2);
  EXPECT_STREQ(reader_.key.text, "a");
  EXPECT_STREQ(Next().text, "");  // both consumed: the end is next

  EXPECT_EQ(Read("} x").ReadAssignment(), 0);
  EXPECT_EQ(Next().id, 4u);

  EXPECT_EQ(Read("").ReadAssignment(), -1);
  EXPECT_EQ(Read("a =").ReadAssignment(), -1);
  EXPECT_EQ(Read("a").ReadAssignment(), -1);

  ScriptReader& b = Read("history = { x = 1 }");
  ASSERT_EQ(b.ReadAssignment(), 1);
  EXPECT_EQ(b.key.id, KW_history);
  EXPECT_EQ(b.value.id, 3u);
  EXPECT_EQ(Next().id, KW_x);  // the block's contents are still unread
}

// Key, op and value hold exactly the texts read, whatever the token held before.
TEST_F(ScriptReaderTest, AssignmentTokensHoldTheirWholeText) {
  const std::string longKey(40, 'k'), sixteen(16, 's'), longValue(511, 'v');
  ScriptReader& r = Read(longKey + " = x\ny = " + sixteen + " z = \"" + longValue + "\" a = \"\"");
  struct Case {
    std::string key, value;
  } cases[] = {{longKey, "x"}, {"y", sixteen}, {"z", longValue}, {"a", ""}};
  for (const auto& c : cases) {
    ASSERT_EQ(r.ReadAssignment(), 1);
    EXPECT_EQ(r.key.text, c.key);
    EXPECT_STREQ(r.op.text, "=");
    EXPECT_EQ(r.value.text, c.value);
  }
  EXPECT_EQ(r.ReadAssignment(), -1);
}

TEST_F(ScriptReaderTest, ReadIntListKeepsZeroOnce) {
  struct Case {
    const char* text;
    std::vector<int32_t> values;
    int32_t result;
  } cases[] = {
      {"1 2, 3 } next", {1, 2, 3}, 0},
      {"0 0 5 0 } next", {0, 5}, 0},
      {"4 4 } next", {4, 4}, 0},
      {"1.9 -2 } next", {1, -2}, 0},
      {", 7 ,, 8, } next", {7, 8}, 0},
      {"} next", {}, 0},
      // An unexpected token or the end of the file stops the list.
      {"1 abc } next", {1}, -2},
      {"1 = 2 } next", {1}, -2},
      {"1 2", {1, 2}, -2},
  };
  for (const auto& c : cases) {
    List<int32_t> list;
    EXPECT_EQ(Read(c.text).ReadIntList(list), c.result) << c.text;
    EXPECT_EQ(Values(list), c.values) << c.text;
    if (c.result == 0) {
      EXPECT_STREQ(Next().text, "next") << c.text;
    }
  }
  List<int32_t> list;
  Read("1 abc }").ReadIntList(list);
  EXPECT_STREQ(Next().text, "abc");  // left for the caller
}

// Every number text reads as the C library's atoi reads it: the leading digits only,
// and values beyond 32 bits wrapped as its conversion of a clamped long does.
TEST_F(ScriptReaderTest, IntListValuesReadLikeAtoi) {
  const char* texts[] = {"0",          "-0",         "7",           "-",          "--5",
                         "5-3",        "1.9",        ".5",          "-.5",        "1936.1.1",
                         "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967297",
                         "999999999999999999", "1000000000000000000", "-999999999999999999",
                         "99999999999999999999", "-99999999999999999999", "00000000000000000000000012"};
  for (const char* text : texts) {
    List<int32_t> list;
    ASSERT_EQ(Read(std::string("42 ") + text + " }").ReadIntList(list), 0) << text;
    EXPECT_EQ(Values(list), (std::vector<int32_t>{42, std::atoi(text)})) << text;
    List<TypedId> ids;
    Read(std::string(text) + " }").ReadIdList(3, ids);
    if (std::atoi(text) >= 0) {
      EXPECT_EQ(Values(ids), (std::vector<TypedId>{TypedId(3, static_cast<uint32_t>(std::atoi(text)))})) << text;
    } else {
      EXPECT_TRUE(ids.IsEmpty()) << text;
    }
  }
}

TEST_F(ScriptReaderTest, ShortAndFloatLists) {
  List<int16_t> shorts;
  EXPECT_EQ(Read("65536 0 -1 }").ReadShortList(shorts), 0);
  EXPECT_EQ(Values(shorts), (std::vector<int16_t>{0, -1}));

  List<float> floats;
  EXPECT_EQ(Read("1.5, -2 0.25 }").ReadFloatList(floats), 0);
  EXPECT_EQ(Values(floats), (std::vector<float>{1.5f, -2.0f, 0.25f}));
  EXPECT_EQ(Read("1.5 x }").ReadFloatList(floats), -2);

  float array[3] = {9, 9, 9};
  EXPECT_EQ(Read("1.5 2 } next").ReadFloatArray(array, 3), 0);
  EXPECT_EQ(array[0], 1.5f);
  EXPECT_EQ(array[1], 2.0f);
  EXPECT_EQ(array[2], 9.0f);

  // More numbers than the caller's array holds: the rest is read and dropped.
  float small[2] = {0, 0};
  EXPECT_EQ(Read("1 2 3 4 5 } next").ReadFloatArray(small, 2), 0);
  EXPECT_EQ(small[0], 1.0f);
  EXPECT_EQ(small[1], 2.0f);
  EXPECT_STREQ(Next().text, "next");
}

// The names go to the installed tag lookup (the country table's cases are in
// tests/country); with none each name reads as 0, no country.
TEST_F(ScriptReaderTest, ReadTagListAsksTheInstalledLookup) {
  List<uint32_t> none;
  EXPECT_EQ(Read("AAA, bbb 5 = } next").ReadTagList(none), 0);
  EXPECT_EQ(Values(none), (std::vector<uint32_t>{0, 0}));
  EXPECT_STREQ(Next().text, "next");

  InstallCountryTagLookup({[](const char* tag) -> uint32_t { return std::string(tag) == "AAA" ? 7 : 0; }, nullptr});
  List<uint32_t> tags;
  EXPECT_EQ(Read("AAA, bbb 5 = } next").ReadTagList(tags), 0);
  EXPECT_EQ(Values(tags), (std::vector<uint32_t>{7, 0}));
  EXPECT_STREQ(Next().text, "next");

  List<uint32_t> cut;
  EXPECT_EQ(Read("AAA AAA").ReadTagList(cut), -2);
  EXPECT_EQ(Values(cut), (std::vector<uint32_t>{7, 7}));
  InstallCountryTagLookup({});
}

TEST_F(ScriptReaderTest, ReadIdList) {
  List<TypedId> ids;
  EXPECT_EQ(Read("} next").ReadIdList(17, ids), 0);
  EXPECT_EQ(ids.GetCount(), 0u);

  EXPECT_EQ(Read("5, 6 } next").ReadIdList(17, ids), 0);
  EXPECT_EQ(Values(ids), (std::vector<TypedId>{{17, 5}, {17, 6}}));

  List<TypedId> bad;
  EXPECT_EQ(Read("5 -1 }").ReadIdList(7, bad), -2);
  EXPECT_EQ(Values(bad), (std::vector<TypedId>{{7, 5}}));

  List<TypedId> name;
  EXPECT_EQ(Read("5 abc }").ReadIdList(7, name), -2);
  EXPECT_STREQ(Next().text, "abc");
  EXPECT_EQ(Read("5").ReadIdList(7, name), -2);
}

// Long lists as saved games hold them, over several read buffers, with the other forms a
// file may give among them: every value, the line count and what follows the list.
TEST_F(ScriptReaderTest, LongNumberListsReadEveryValue) {
  const char* const numbers[] = {"0", "7", "123456789", "007", "000000000012", "2147483648", "4294967297", "12x"};
  const char* const between[] = {" ", " ", " ", " ", "  ", "\n", "\r\n", "\t", " , ", ",", " # 5 6\n"};
  uint32_t state = 99;
  auto next = [&](uint32_t n) {
    state = state * 214013u + 2531011u;
    return (state >> 16) % n;
  };
  for (bool withNames : {false, true}) {
    std::string text;
    std::vector<int32_t> values;
    uint32_t lines = 0;
    while (text.size() < 200000) {
      const char* number = next(3) ? numbers[next(3)] : numbers[next(withNames ? 8 : 7)];
      if (std::string(number) == "12x") break;  // the list stops at a name
      text += number;
      values.push_back(std::atoi(number));
      const char* gap = next(4) ? " " : between[next(std::size(between))];
      text += gap;
      lines += std::string(gap).find('\n') != std::string::npos;
    }
    const bool complete = text.size() >= 200000;
    text += complete ? "} next" : "12x } next";
    List<int32_t> ints;
    EXPECT_EQ(Read(text).ReadIntList(ints), complete ? 0 : -2);
    std::vector<int32_t> kept;
    for (int32_t v : values)
      if (v != 0 || std::find(kept.begin(), kept.end(), 0) == kept.end()) kept.push_back(v);
    EXPECT_EQ(Values(ints), kept);
    EXPECT_STREQ(Next().text, complete ? "next" : "12x");
    EXPECT_EQ(file_->line, lines);

    // The id list stops at the first number that reads negative.
    std::vector<TypedId> expected;
    bool stopped = !complete;
    for (int32_t v : values) {
      if (v < 0) {
        stopped = true;
        break;
      }
      expected.push_back(TypedId(9, static_cast<uint32_t>(v)));
    }
    List<TypedId> ids;
    EXPECT_EQ(Read(text).ReadIdList(9, ids), stopped ? -2 : 0);
    EXPECT_EQ(Values(ids), expected);
    if (!stopped) {
      EXPECT_STREQ(Next().text, "next");
      EXPECT_EQ(file_->line, lines);
    }
  }
}

TEST_F(ScriptReaderTest, ReadDatedValuesCarriesTheDateOn) {
  List<DatedId> list;
  ASSERT_EQ(Read("{ year = 1936 month = march day = 4 } 12, { day = 9 hour = 3 } 13 } next").ReadDatedValues(7, list), 0);
  auto v = Values(list);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].date, GameDate(0, 4, 2, 1936));
  EXPECT_EQ(v[0].id, TypedId(7, 12));
  EXPECT_EQ(v[1].date, GameDate(3, 9, 2, 1936));
  EXPECT_EQ(v[1].id, TypedId(7, 13));
  EXPECT_STREQ(Next().text, "next");

  struct Case {
    const char* text;
    int32_t result;
  } bad[] = {
      {"{ year = 1936 } abc }", -2},
      {"{ year = 1936 } -4 }", -2},
      {"12 }", -2},
      {"{ year = 1936", -1},
      {"{ year = 1936 } 5", -2},
  };
  for (const auto& c : bad) {
    List<DatedId> l;
    EXPECT_EQ(Read(c.text).ReadDatedValues(7, l), c.result) << c.text;
  }
}

TEST_F(ScriptReaderTest, ParseErrorShowsTheExactTextAndEnds) {
  std::string text(41, '\n');
  text += "week = 3 }";
  ScriptReader& r = Read(text, "db/misc.txt");
  file_ = std::make_unique<ScriptFile>("db\\misc.txt", "r");
  r.file = file_.get();
  ASSERT_EQ(r.ReadAssignment(), 1);
  const std::string expected = "ERROR : (Date : Unexpected field) 'week = 3' Line = 42 file = db\\misc.txt";
  try {
    r.ReportParseError("Date : Unexpected field");
    FAIL() << "returned";
  } catch (const ParseErrorThrown& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find(expected), std::string::npos);
  EXPECT_NE(Get("savedebug.txt").find(expected + "\n"), std::string::npos);
}

TEST_F(ScriptReaderTest, ParseErrorTextIsTakenLiterallyAndWhole) {
  std::string longValue(511, 'v');
  ScriptReader& r = Read("%s%n%d = \"" + longValue + "\"");
  ASSERT_EQ(r.ReadAssignment(), 1);
  try {
    r.ReportParseError("ctx %s");
  } catch (const ParseErrorThrown& e) {
    EXPECT_EQ(std::string(e.what()), "ERROR : (ctx %s) '%s%n%d = " + longValue + "' Line = 1 file = test.txt");
  }
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find(longValue + "' Line = 1"), std::string::npos);
}

TEST_F(ScriptReaderTest, AScenarioOptionShowsTheLanguageTextOfItsName) {
  Put("config/text.csv", "#;English;x\nOPT_HISTORICAL;Historical events;x\n");
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  struct Case {
    const char* block;
    const char* caption;
  } cases[] = {
      {"name = OPT_HISTORICAL tag = hist status = yes }", "Historical events"},
      {"name = \"Plain caption\" tag = plain status = no }", "Plain caption"},
  };
  for (const Case& c : cases) {
    ScenarioOption option;
    ScriptReader& r = Read(c.block);
    EXPECT_EQ(option.Read(r), 0) << c.block;
    EXPECT_STREQ(option.name, c.caption) << "the key when no text has it";
  }
  TheTextDatabase.ClearAll();
}

TEST_F(ScriptReaderTest, ParseErrorExitsWithAFailureCode) {
  SetParseErrorExit(nullptr);
  ScriptReader& r = Read("a b");
  r.ReadAssignment();
  EXPECT_EXIT(r.ReportParseError("test : Unexpected field"), ::testing::ExitedWithCode(1), "");
}

}  // namespace

namespace {

// Numbers written as the game writes them are taken straight from the file; whatever comes in
// another form is left to the block walk. Together they read what the walk alone reads, with
// the same lines counted and the same token left after the block.
TEST_F(ScriptReaderTest, WrittenIntsReadAsTheBlockWalkReadsThem) {
  const char* texts[] = {
      "\r\n    blizzard_attack = 0 \r\n    snow_attack = -12 \r\n}\r\nnext",
      "capital = 1 \r\n money = 2.5000 \r\n manpower = 3 \r\n} next",
      "capital = \"x\" money = 4 } next",
      "unknown_key = 5 another = 6 } next",
      "capital = 1 # a note\r\n money = 2 } next",
      "capital = 1\r\nmoney = 2 } next",
      "capital = 007 money = 1 } next",
      "capital = 1234567890 money = -0 } next",
      "capital = 12abc money = 1 } next",
      "blizzard_defense = 3 \r\n mountain_defense = -4 \r\n} next",
      "a_name_of_thirty_one_characters = 5 a_name_of_thirty_two_characters_ = 6 } next",
      "sixteen_letters_ = 7 tactical_withdrawal = 8 } next",
      "blizzard_attackx = 1 snow_attack= 2 snow_attack = 3 } next",
      "\r\n            blizzard_attack = 1 \r\n                snow_attack = 2 \r\n        \t money = 3 \n} next",
      "} next",
  };
  using Pairs = std::vector<std::pair<uint32_t, int32_t>>;
  for (const char* text : texts) {
    Pairs walked;
    ScriptReader& whole = Read(text);
    whole.ReadBlock(CutBlock::Keep, [&] { walked.emplace_back(whole.key.id, std::atoi(whole.value.text)); });
    const uint32_t wholeLines = file_->line;
    const std::string wholeNext = Next().text;

    Pairs taken;
    ScriptReader& fast = Read(text);
    fast.TakeWrittenInts([&](uint32_t key, int32_t value) { taken.emplace_back(key, value); });
    fast.ReadBlock(CutBlock::Keep, [&] { taken.emplace_back(fast.key.id, std::atoi(fast.value.text)); });
    EXPECT_EQ(taken, walked) << text;
    EXPECT_EQ(file_->line, wholeLines) << text;
    EXPECT_EQ(Next().text, wholeNext) << text;

    // Keys expected in an order, met in it or not, read the same; so does a key that only
    // starts like the expected one.
    const WrittenKey order[] = {WrittenKey(KW_blizzard_attack), WrittenKey(KW_snow_attack), WrittenKey(KW_money),
                                WrittenKey(KW_capital), WrittenKey(KW_manpower)};
    Pairs ordered;
    ScriptReader& due = Read(text);
    due.TakeWrittenInts(order, std::size(order), [&](uint32_t key, int32_t value) { ordered.emplace_back(key, value); });
    due.ReadBlock(CutBlock::Keep, [&] { ordered.emplace_back(due.key.id, std::atoi(due.value.text)); });
    EXPECT_EQ(ordered, walked) << text;
    EXPECT_EQ(file_->line, wholeLines) << text;
    EXPECT_EQ(Next().text, wholeNext) << text;
  }
  // Keys of sixteen letters and more are taken straight too: a unit modifier table has them.
  ScriptReader& longKeys =
      Read("infantry = { blizzard_defense = 3 mountain_defense = -4 tactical_withdrawal = 2 } next");
  ASSERT_EQ(longKeys.ReadAssignment(), 1);
  Pairs taken;
  longKeys.TakeWrittenInts([&](uint32_t key, int32_t value) { taken.emplace_back(key, value); });
  EXPECT_EQ(taken, (Pairs{{KW_blizzard_defense, 3}, {KW_mountain_defense, -4}, {KW_tactical_withdrawal, 2}}));
}

}  // namespace

namespace {

struct Seen {
  uint32_t id;
  std::string text;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Seen& s) { return out << s.id << " '" << s.text << "'"; }

// The tokens of a text as the tokenizer alone gives them, one by one.
std::vector<Seen> Tokens(ScriptFile& file) {
  std::vector<Seen> out;
  while (file.Next()) out.push_back({file.current.id, file.current.text});
  return out;
}

// The tokens an assignment walk over the reader's file meets, as Tokens lists them: each
// assignment's key, operator and value, a key without one and what follows it, and a closing
// brace the walk goes on past.
std::vector<Seen> WalkedTokens(ScriptReader& r, ScriptFile& file) {
  std::vector<Seen> seen;
  for (;;) {
    const int32_t result = r.ReadAssignment();
    if (result == 1) {
      for (const Token* t : {&r.key, &r.op, &r.value}) seen.push_back({t->id, t->text});
      continue;
    }
    if (result == -2) {
      seen.push_back({r.key.id, r.key.text});
      seen.push_back({file.current.id, file.current.text});
      continue;
    }
    if (result == -1) break;
    file.Next();
    seen.push_back({file.current.id, file.current.text});
  }
  return seen;
}

// Assignments in the writers' form are taken without the tokenizer: the walk must see the
// tokens, ids and lines the tokenizer gives, whatever form each assignment has.
TEST_F(ScriptReaderTest, AssignmentsReadAsTheTokenizerGivesThem) {
  const std::string texts[] = {
      "switch = yes \r\n    max_front_ratio = 4.0000 \r\n    war = 50 \r\n",
      "flags = { } spyprefs = { percentage_on_spies = 0.2000 } name = \"Black Sea\" ",
      "distrib_vs_ai = op_defensive redirect = nearest AA_batteries = atwar ",
      "airsuperioritydesirability = 3.0000 a_name_of_thirty_one_characters = \"x\" ",
      "Switch = YES War = No max_FRONT_ratio = -0.5000 ",
      "a = 1}b = 2\tc = 3\n d = 4# note\n e = 5 ",
      "a = 007 b = 1.5 c = 12.50000 d = 1234.0000 e = -0 f = 1234567890 g = 12abc ",
      "a = \"sixteen letters!\" b = \"\" c = \"two\r\nlines\" d = \"x\"y = 1 ",
      "a = sixteen_letters_ b = name_ c = _x d = x.y e = { f = { } } ",
      "a = 1 ",
      "a = 1",
      "a = \"open",
      "a = {",
  };
  for (const std::string& text : texts) {
    Put("plain.txt", text);
    ScriptFile tokens("plain.txt", "r");
    const std::vector<Seen> expected = Tokens(tokens);

    ScriptReader& r = Read(text);
    EXPECT_EQ(WalkedTokens(r, *file_), expected) << text;
    EXPECT_EQ(file_->line, tokens.line) << text;
  }
  // A file opened for writing has nothing to read.
  Put("written.txt", "a = 1 ");
  ScriptFile written("written.txt", "w");
  ScriptReader reader(&written);
  EXPECT_EQ(reader.ReadAssignment(), -1);
}

// Keys of every length up to past the longest a key may have, after runs of every kind of
// blank, with values of every form: the walk sees what the tokenizer gives, and a key due
// next reads as the block walk reads it.
TEST_F(ScriptReaderTest, KeysAndBlanksOfEveryLengthReadAsTheTokenizerGivesThem) {
  const char* blanks[] = {" ", "\t", "\r\n", "\n", "\v", "\f", "  ", "\r"};
  const char* values[] = {"0",     "-12", "123456789",        "1234567890",      "-0",    "007", "2.5000",
                          "\"x\"", "yes", "sixteen_letters_", "name_of_fifteen", "12abc", "{ }", "- 1"};
  const char* keywords[] = {"hq",
                            "war",
                            "money",
                            "capital",
                            "snow_attack",
                            "blizzard_attack",
                            "blizzard_defense",
                            "tactical_withdrawal",
                            "min_core_attack_fleets",
                            "surfacedetectioncapability"};
  uint32_t seed = 1936;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const auto blankRun = [&](size_t length) {
    std::string run;
    while (run.size() < length) run += blanks[next(std::size(blanks))];
    return run;
  };
  for (size_t length = 1; length <= 40; ++length) {
    std::string text;
    for (size_t k = 0; k < 12; ++k) {
      // A made-up key of this length, or a keyword, or a keyword that goes on for longer.
      std::string key;
      const uint32_t kind = next(3);
      if (kind == 0) {
        for (size_t i = 0; i < length; ++i)
          key += "abcdefghijklmnopqrstuvwxyz_0123456789"[i == 0 ? next(27) : next(37)];
      } else {
        key = keywords[next(std::size(keywords))];
        if (kind == 2) key += std::string(length % 7 + 1, 'x');
      }
      text += blankRun(length + k) + key + " = " + values[next(std::size(values))] + " ";
    }
    // The block's end, and a key after it so that the walk ends on an assignment.
    text += blankRun(length) + "} last = 1 ";

    Put("plain.txt", text);
    ScriptFile tokens("plain.txt", "r");
    const std::vector<Seen> expected = Tokens(tokens);
    ScriptReader& r = Read(text);
    EXPECT_EQ(WalkedTokens(r, *file_), expected) << length << ": " << text;
    EXPECT_EQ(file_->line, tokens.line) << length;

    // The numbers taken with each keyword due in turn read as the block walk reads them.
    using Pairs = std::vector<std::pair<uint32_t, int32_t>>;
    Pairs walked;
    ScriptReader& whole = Read(text);
    whole.ReadBlock(CutBlock::Keep, [&] { walked.emplace_back(whole.key.id, std::atoi(whole.value.text)); });
    const uint32_t wholeLines = file_->line;
    std::vector<WrittenKey> order;
    for (const char* name : keywords) order.emplace_back(FindKeyword(name, std::strlen(name)));
    for (size_t first = 0; first < order.size(); ++first) {
      Pairs taken;
      ScriptReader& due = Read(text);
      due.TakeWrittenInts(order.data() + first, order.size() - first,
                          [&](uint32_t key, int32_t value) { taken.emplace_back(key, value); });
      due.ReadBlock(CutBlock::Keep, [&] { taken.emplace_back(due.key.id, std::atoi(due.value.text)); });
      EXPECT_EQ(taken, walked) << length << ": " << text;
      EXPECT_EQ(file_->line, wholeLines) << length;
    }
  }
}

// The same across the end of the read buffer, wherever an assignment lies against it.
TEST_F(ScriptReaderTest, AssignmentsAcrossTheBufferEndReadAsTheTokenizerGivesThem) {
  const std::string record =
      "max_front_ratio = 4.0000 switch = yes name = \"Black Sea\" war = 50 b = { } \r\n";
  for (size_t pad = 0; pad < record.size(); ++pad) {
    std::string text(pad, ' ');
    while (text.size() < 64 * 1024 + 2 * record.size()) text += record;
    Put("plain.txt", text);
    ScriptFile tokens("plain.txt", "r");
    const std::vector<Seen> expected = Tokens(tokens);

    ScriptReader& r = Read(text);
    std::vector<Seen> seen;
    int32_t result;
    while ((result = r.ReadAssignment()) != -1) {
      ASSERT_NE(result, -2) << pad;
      if (result == 0) {
        file_->Next();
        seen.push_back({file_->current.id, file_->current.text});
        continue;
      }
      for (const Token* t : {&r.key, &r.op, &r.value}) seen.push_back({t->id, t->text});
    }
    ASSERT_EQ(seen, expected) << pad;
    EXPECT_EQ(file_->line, tokens.line) << pad;
  }
}

}  // namespace
