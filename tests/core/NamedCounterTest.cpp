#include "core/NamedCounter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

class NamedCounterReadTest : public qortest::DataDirTest {
 protected:
  // Reads one counter block from text that starts after the block's opening brace.
  // Returns Read's result; `next` gets the text of the token after the block.
  int32_t ReadFrom(NamedCounterDictionary& d, const std::string& text, std::string* next = nullptr) {
    Put("flags.txt", text);
    ScriptFile f("flags.txt", "r");
    ScriptReader reader(&f);
    int32_t r = d.Read(reader);
    if (next) *next = f.Next() ? f.current.text : "<end>";
    return r;
  }

  static std::map<std::string, int> Contents(const NamedCounterDictionary& d) {
    std::map<std::string, int> out;
    d.ForEach([&](NamedCounter* c) { out[c->name] = c->value; });
    return out;
  }
};

TEST_F(NamedCounterReadTest, ReadsYesNoAndNumbers) {
  NamedCounterDictionary d;
  std::string next;
  EXPECT_EQ(ReadFrom(d, " war = yes peace = NO\r\n count = 12 minus = -3 word = GER }\nafter", &next), 0);
  EXPECT_EQ(next, "after");  // the closing brace is taken, nothing more
  EXPECT_FALSE(d.IsBulk());
  EXPECT_EQ(Contents(d), (std::map<std::string, int>{
                             {"count", 12}, {"minus", -3}, {"peace", 0}, {"war", 1}, {"word", 0}}));
  EXPECT_TRUE(d.IsSet("WAR"));
}

TEST_F(NamedCounterReadTest, LaterValuesWinWithoutLosingRecords) {
  NamedCounterDictionary d;
  d.SetValue("held", 4);
  EXPECT_EQ(ReadFrom(d, "a = 1 A = 2 held = 9 b = 3 a = 5 }"), 0);
  EXPECT_EQ(Contents(d), (std::map<std::string, int>{{"a", 5}, {"b", 3}, {"held", 9}}));
  // Reading the same block again changes nothing and creates no second record.
  EXPECT_EQ(ReadFrom(d, "a = 5 b = 3 }"), 0);
  EXPECT_EQ(Contents(d), (std::map<std::string, int>{{"a", 5}, {"b", 3}, {"held", 9}}));
}

TEST_F(NamedCounterReadTest, LongNamesAreCutLikeEveryLookup) {
  NamedCounterDictionary d;
  const std::string longName(300, 'f');
  EXPECT_EQ(ReadFrom(d, longName + " = 7 }"), 0);
  EXPECT_TRUE(d.IsAtLeast(longName.c_str(), 7));
  ASSERT_NE(d.Find(longName.substr(0, 255).c_str()), nullptr);
  EXPECT_EQ(d.Find(longName.substr(0, 255).c_str())->value, 7);
}

// Broken blocks end the read and leave the file where the caller can go on.
TEST_F(NamedCounterReadTest, BadInputStops) {
  struct Case {
    const char* text;
    int32_t result;
    std::map<std::string, int> contents;
    const char* next;
  } cases[] = {
      {"a = 1", -1, {{"a", 1}}, "<end>"},
      {"a = 1 b =", -1, {{"a", 1}}, "<end>"},
      {"", -1, {}, "<end>"},
      {"a = { x = 1 { y } } b = 2 } after", 0, {{"b", 2}}, "after"},
      {"a = { x = 1", -1, {}, "<end>"},
      {"a = 1 b = } after", 0, {{"a", 1}}, "after"},
      {"a } after", 0, {}, "after"},
      {"a { x = 1 } b = 2 } after", 0, {{"b", 2}}, "after"},
      {"a b c = 3 } after", 0, {{"c", 3}}, "after"},
      {"\"\" = 5 b = 1 } after", 0, {{"b", 1}}, "after"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    NamedCounterDictionary d;
    std::string next;
    EXPECT_EQ(ReadFrom(d, c.text, &next), c.result);
    EXPECT_EQ(Contents(d), c.contents);
    EXPECT_EQ(next, c.next);
    EXPECT_FALSE(d.IsBulk());
  }
}

TEST_F(NamedCounterReadTest, ScriptFormInKeyOrder) {
  NamedCounterDictionary d;
  d.SetValue("b", 2);
  d.SetValue("A", -1);
  d.SetValue("ab", 0);
  ScriptBlockNode* node = d.ToScriptNode();
  EXPECT_EQ(Written(node), "{ A = -1 ab = 0 b = 2 } ");
  node->Release();

  NamedCounterDictionary empty;
  node = empty.ToScriptNode();
  EXPECT_EQ(Written(node), "{ } ");
  node->Release();
}

TEST_F(NamedCounterReadTest, WrittenFormReadsBack) {
  // Names the tokenizer would split or take for something else must come back whole.
  const std::vector<std::string> names = {
      "plain",    "war",         "1936",        "with blank", "a=b",   "x{y}z",          "#hash",
      "semi;colon", "bang!", "line\nfeed", "\xA4I opt", "comma,", "(paren)", std::string(255, 'n'),
  };
  NamedCounterDictionary d;
  int v = -300;
  for (const auto& n : names) d.SetValue(n.c_str(), v += 97);
  d.SetValue("quote\"d", 32767);
  ScriptBlockNode* node = d.ToScriptNode();
  const std::string first = Written(node);
  node->Release();

  NamedCounterDictionary back;
  std::string next;
  ASSERT_EQ(ReadFrom(back, first.substr(first.find('{') + 1) + "tail", &next), 0);
  EXPECT_EQ(next, "tail");
  std::map<std::string, int> expected = Contents(d);
  // The format has no escape for a quote: it comes back as an apostrophe.
  expected.erase("quote\"d");
  expected["quote'd"] = 32767;
  EXPECT_EQ(Contents(back), expected);

  node = back.ToScriptNode();
  EXPECT_EQ(Written(node), first);
  node->Release();
}

}  // namespace
