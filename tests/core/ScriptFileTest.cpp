#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataDirFixture.h"
#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/UserSettings.h"
#include "support/ScopedService.h"

namespace {

using Tokens = std::vector<std::pair<uint32_t, std::string>>;

class ScriptFileTest : public qortest::DataDirTest {
 protected:
  std::unique_ptr<ScriptFile> Open(const std::string& bytes) {
    Put("test.txt", bytes);
    return std::make_unique<ScriptFile>("test.txt", "r");
  }

  Tokens Scan(const std::string& bytes) {
    auto f = Open(bytes);
    Tokens out;
    while (f->Next()) out.emplace_back(f->current.id, f->current.text);
    EXPECT_EQ(f->Next(), 0u) << "the end of input stays the end";
    return out;
  }
};

TEST_F(ScriptFileTest, SplitsPunctuationAndWords) {
  struct Case {
    const char* text;
    Tokens tokens;
  } cases[] = {
      {"a=b", {{1232, "a"}, {1, "="}, {1232, "b"}}},
      {"x={1,2}", {{KW_x, "x"}, {1, "="}, {3, "{"}, {1229, "1"}, {8, ","}, {1229, "2"}, {4, "}"}}},
      {"f(a)", {{1232, "f"}, {5, "("}, {1232, "a"}, {6, ")"}}},
      {"  \t\v\f key\r\n=\tvalue  ", {{1232, "key"}, {1, "="}, {KW_value, "value"}}},
      {"x = 5", {{KW_x, "x"}, {1, "="}, {1229, "5"}}},
      {"a = 1 # comment = { x }\nb", {{1232, "a"}, {1, "="}, {1229, "1"}, {1232, "b"}}},
      {"; whole line\n! also\nc", {{1232, "c"}}},
      {"a#b\nc", {{1232, "a"}, {1232, "c"}}},
      {"a = 1 # last line without line feed", {{1232, "a"}, {1, "="}, {1229, "1"}}},
      {"q = \"a # b = { }\" z", {{1232, "q"}, {1, "="}, {1232, "a # b = { }"}, {1232, "z"}}},
      {"\"\"", {{1232, ""}}},
      {"\"open to the end", {{1232, "open to the end"}}},
      {"name=\"x\"y", {{KW_name, "name"}, {1, "="}, {1232, "x"}, {KW_y, "y"}}},
      {"", {}},
      {"   \n\n  ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

TEST_F(ScriptFileTest, ClassifiesNumbersNamesAndKeywords) {
  struct Case {
    const char* word;
    uint32_t id;
  } cases[] = {
      {"-5", 1229},  {"1.5", 1229},  {"1936.1.1", 1229}, {"-", 1229},  {"...", 1229}, {"0", 1229},
      {"+5", 1232},  {"1e5", 1232},  {"5%", 1232},       {"a-b", 1232}, {"GER", 1232}, {"x1", 1232},
      {"Yes", 267},  {"NO", 268},    {"Attack", 51},     {"date", KW_date},
  };
  for (const auto& c : cases) {
    Tokens t = Scan(std::string("k = ") + c.word + "\n");
    ASSERT_EQ(t.size(), 3u) << c.word;
    EXPECT_EQ(t[2].first, c.id) << c.word;
    EXPECT_EQ(t[2].second, c.word);
  }
}

TEST_F(ScriptFileTest, CountsLineFeedsButNotInsideQuotes) {
  auto f = Open("a\n\nb \"x\ny\" c\r\nd");
  ASSERT_EQ(f->Next(), 1u);
  EXPECT_EQ(f->line, 1u);  // the line feed ending a word is consumed with it
  ASSERT_EQ(f->Next(), 1u);
  EXPECT_STREQ(f->current.text, "b");
  EXPECT_EQ(f->line, 2u);
  ASSERT_EQ(f->Next(), 1u);
  EXPECT_STREQ(f->current.text, "x\ny");
  EXPECT_EQ(f->line, 2u);
  ASSERT_EQ(f->Next(), 1u);
  EXPECT_STREQ(f->current.text, "c");
  EXPECT_EQ(f->line, 3u);
  ASSERT_EQ(f->Next(), 1u);
  EXPECT_STREQ(f->current.text, "d");
  EXPECT_EQ(f->Next(), 0u);
  EXPECT_EQ(f->line, 3u);
}

TEST_F(ScriptFileTest, PeekLooksAheadOneToken) {
  auto f = Open("a b");
  EXPECT_STREQ(f->Peek().text, "a");
  EXPECT_STREQ(f->Peek().text, "a");
  ASSERT_EQ(f->Next(), 1u);
  EXPECT_STREQ(f->current.text, "a");
  ASSERT_EQ(f->Next(), 1u);
  EXPECT_STREQ(f->current.text, "b");
  EXPECT_EQ(f->Peek().id, 1242u);
  EXPECT_EQ(f->Peek().id, 1242u);
  EXPECT_EQ(f->Next(), 0u);
  EXPECT_EQ(f->Next(), 0u);
}

TEST_F(ScriptFileTest, LongWordsAndStringsAreCutNotOverrun) {
  std::string word(3000, 'w');
  std::string quoted(1000, 'q');
  Tokens t = Scan(word + "=\"" + quoted + "\" next");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].second, std::string(511, 'w'));
  EXPECT_EQ(t[1].first, 1u);
  EXPECT_EQ(t[2].second, std::string(511, 'q'));
  EXPECT_EQ(t[3].second, "next");
}

TEST_F(ScriptFileTest, CarriageReturnLineFeedAcrossBufferBoundariesReadsAsLineFeeds) {
  // Lines of varying length put the CR LF pairs at every offset of the read buffer.
  std::string lf, crlf;
  Tokens expected;
  for (int i = 0; i < 20000; ++i) {
    std::string key = "key" + std::string(static_cast<size_t>(i % 7), 'k');
    std::string value = std::to_string(i);
    lf += key + " = " + value + "\n";
    crlf += key + " = " + value + "\r\n";
    expected.push_back({1232, key});
    expected.push_back({1, "="});
    expected.push_back({1229, value});
  }
  EXPECT_EQ(Scan(lf), expected);
  auto f = Open(crlf);
  Tokens got;
  while (f->Next()) got.emplace_back(f->current.id, f->current.text);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(f->line, 20000u);
}

// Every byte value inside a word: white space and punctuation end it, comment and
// directive marks drop the rest of the line, a quote opens a string; anything else
// belongs to the word, and only digits, points and minus signs keep it a number.
TEST_F(ScriptFileTest, EveryByteEndsOrContinuesAWordAsItsClassSays) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    SCOPED_TRACE(b);
    const uint32_t cls = CharClass(static_cast<unsigned char>(b));
    const bool blank = b == ' ' || (b >= '\t' && b <= '\r');
    Tokens expected;
    if (blank) {
      expected = {{1232, "ab"}, {1232, "cd"}};
    } else if (cls == 9 || cls == 10) {
      expected = {{1232, "ab"}};
    } else if (cls == 2) {
      expected = {{1232, "ab"}, {1232, "cd\n"}};
    } else if (cls != 0) {
      expected = {{1232, "ab"}, {cls, std::string(1, c)}, {1232, "cd"}};
    } else {
      expected = {{1232, std::string("ab") + c + "cd"}};
      expected[0].second = expected[0].second.c_str();  // a NUL byte ends the text as seen
    }
    EXPECT_EQ(Scan(std::string("ab") + c + "cd\n"), expected);
    if (cls == 0 && !blank) {
      const bool numeric = (b >= '0' && b <= '9') || b == '.' || b == '-';
      Tokens t = Scan(std::string("1") + c + "2");
      ASSERT_EQ(t.size(), 1u);
      EXPECT_EQ(t[0].first, numeric ? 1229u : 1232u);
    }
  }
}

// Words, keywords and numbers that run across the end of the read buffer, with the
// line end after them split from them or itself split in two.
TEST_F(ScriptFileTest, WordsAcrossTheBufferEndKeepTheirClass) {
  const size_t buffer = 64 * 1024;
  for (size_t k = 1; k <= 24; ++k) {
    SCOPED_TRACE(k);
    auto f = Open(std::string(buffer - k, ' ') + "Organisation\r\nbrig_upgr_progress3 =-12.5\nx");
    ASSERT_EQ(f->Next(), 1u);
    EXPECT_EQ(f->current.id, KW_organisation);
    EXPECT_STREQ(f->current.text, "Organisation");
    EXPECT_EQ(f->line, 1u);
    ASSERT_EQ(f->Next(), 1u);
    EXPECT_EQ(f->current.id, KW_brig_upgr_progress3);
    ASSERT_EQ(f->Next(), 1u);
    EXPECT_EQ(f->current.id, 1u);
    ASSERT_EQ(f->Next(), 1u);
    EXPECT_EQ(f->current.id, 1229u);
    EXPECT_STREQ(f->current.text, "-12.5");
    EXPECT_EQ(f->line, 2u);
    ASSERT_EQ(f->Next(), 1u);
    EXPECT_EQ(f->current.id, KW_x);
    EXPECT_EQ(f->Next(), 0u);
  }
}

// A word whose ending carriage return is the last byte of the read buffer: its line
// feed comes with the next read, which fills the whole buffer again, and the word must
// still be classified as it stood.
TEST_F(ScriptFileTest, WordEndingInCarriageReturnAtTheBufferEndKeepsItsClass) {
  const size_t buffer = 64 * 1024;
  const std::string filler = "x = 1\r\n";
  std::string rest;
  while (rest.size() < 2 * buffer) rest += filler;
  for (const char* word : {"Organisation", "brig_upgr_progress3", "yes"}) {
    SCOPED_TRACE(word);
    const std::string w = word;
    auto f = Open(std::string(buffer - w.size() - 1, ' ') + w + "\r\n" + rest);
    ASSERT_EQ(f->Next(), 1u);
    EXPECT_EQ(f->current.id, ClassifyName(word));
    EXPECT_EQ(f->current.text, w);
    EXPECT_EQ(f->line, 1u);
    ASSERT_EQ(f->Next(), 1u);
    EXPECT_EQ(f->current.id, KW_x);
  }
}

// Words of every length around the sizes the scanner copies in one move, each followed
// straight by punctuation and by a keyword, so no byte of a neighbour leaks into a text.
TEST_F(ScriptFileTest, WordsOfEveryShortLengthKeepExactlyTheirText) {
  std::string text;
  Tokens expected;
  for (size_t n = 1; n <= 40; ++n) {
    std::string word;
    for (size_t i = 0; i < n; ++i) word += static_cast<char>('b' + i % 20);
    text += word + "={" + std::string(n, '7') + "}yes\n";
    expected.insert(expected.end(), {{1232, word}, {1, "="}, {3, "{"}, {1229, std::string(n, '7')}, {4, "}"},
                                     {KW_yes, "yes"}});
  }
  EXPECT_EQ(Scan(text), expected);
}

// Every keyword as the file may spell it, and near misses of it (the last byte changed,
// one byte more or less), read by the tokenizer and checked against the table itself.
// The list runs across the end of the read buffer at a different word for each shift.
TEST_F(ScriptFileTest, KeywordsAndTheirNearMissesAcrossTheBufferEnd) {
  auto lower = [](std::string w) {
    for (auto& c : w)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return w;
  };
  std::map<std::string, uint32_t> ids;
  for (const auto& rec : KeywordTable) ids[lower(rec.name)] = rec.id;
  auto expectedId = [&](const std::string& w) -> uint32_t {
    if (w.find_first_not_of("0123456789.-") == std::string::npos) return 1229;
    auto it = ids.find(lower(w));
    return it == ids.end() ? 1232u : it->second;
  };
  std::vector<std::string> words;
  for (const auto& rec : KeywordTable) {
    const std::string name = rec.name;
    std::string upper = name, mixed = name;
    for (size_t i = 0; i < name.size(); ++i) {
      if (name[i] >= 'a' && name[i] <= 'z') {
        upper[i] = static_cast<char>(name[i] - 32);
        if (i % 2) mixed[i] = upper[i];
      }
    }
    std::string lastByte = name;
    lastByte.back() = lastByte.back() == 'q' ? 'z' : 'q';
    words.insert(words.end(), {name, upper, mixed, lastByte, name + "s", name + "\xE9", upper + "_"});
    if (name.size() > 1) words.push_back(name.substr(0, name.size() - 1));
  }
  const char* const separators[] = {" ", "\r\n", "=", "}", "\n", "\t", ","};
  for (size_t shift : {0, 5, 11}) {
    SCOPED_TRACE(shift);
    std::string text(shift, ' ');
    Tokens expected;
    for (size_t i = 0; i < words.size(); ++i) {
      const char* sep = separators[i % 7];
      text += words[i] + sep;
      expected.emplace_back(expectedId(words[i]), words[i]);
      if (sep[0] == '=' || sep[0] == '}' || sep[0] == ',') expected.emplace_back(CharClass(sep[0]), sep);
    }
    ASSERT_GT(text.size(), 64u * 1024);
    const Tokens got = Scan(text);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != expected[i]) {
        ADD_FAILURE() << "token " << i << ": " << got[i].second << " " << got[i].first << " expected "
                      << expected[i].first;
        break;
      }
    }
  }
}

TEST_F(ScriptFileTest, MissingFileIsReportedAndReadsAsEmpty) {
  ScriptFile f("db\\nothing.txt", "r");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Couldn't open file:db\\nothing.txt\n"), std::string::npos);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_STREQ(f.path, "db\\nothing.txt");
  EXPECT_EQ(f.Peek().id, 1242u);
  EXPECT_EQ(f.Next(), 0u);
  // The runs taken straight from the buffer find none either.
  ScriptFile missing("db\\nothing.txt", "r");
  int32_t values[4];
  EXPECT_EQ(missing.TakeNumbers(values, 4), 0u);
  char out[64];
  uint32_t count = 1;
  EXPECT_EQ(missing.TakeWholeNumbers(out, sizeof out, &count), 0u);
  EXPECT_EQ(count, 0u);
  const char* text = nullptr;
  size_t keyLength = 0;
  uint32_t keyId = 0;
  EXPECT_EQ(missing.PeekPlainAssignment(&text, &keyLength, &keyId), 0u);
  ScriptReader reader(&missing);
  List<int32_t> ints;
  EXPECT_EQ(reader.ReadIntList(ints), -2);
  List<TypedId> ids;
  EXPECT_EQ(reader.ReadIdList(3, ids), -2);
}

TEST_F(ScriptFileTest, ModFolderIsTriedFirst) {
  Put("db/misc.txt", "plain");
  Put("MyMod/DB/Misc.txt", "modded");
  Put("db/only.txt", "only");
  std::snprintf(ModFolder, sizeof ModFolder, "%s", "mymod");

  ScriptFile modded("db\\misc.txt", "r");
  ASSERT_EQ(modded.Next(), 1u);
  EXPECT_STREQ(modded.current.text, "modded");
  EXPECT_STREQ(modded.path, "mymod\\db\\misc.txt");

  ScriptFile plain("DB\\Only.txt", "r");
  ASSERT_EQ(plain.Next(), 1u);
  EXPECT_STREQ(plain.current.text, "only");
  EXPECT_STREQ(plain.path, "DB\\Only.txt");
  EXPECT_TRUE(prompts.empty());
}

class ScriptConditionTest : public ScriptFileTest {
 protected:
  void SetUp() override {
    ScriptFileTest::SetUp();
    ScenarioOption on;
    std::snprintf(on.tag, sizeof on.tag, "%s", "Historical");
    on.status = 1;
    settings_.AddOption(on);
    ScenarioOption off;
    std::snprintf(off.tag, sizeof off.tag, "%s", "Fantasy");
    off.status = 0;
    settings_.AddOption(off);
  }
  UserSettings settings_;
  ScopedService<UserSettings> settingsService_{TheUserSettings, &settings_};
};

TEST_F(ScriptConditionTest, SectionsAreSkippedAsTheOptionsSay) {
  struct Case {
    const char* text;
    Tokens tokens;
    uint32_t lines;
  } cases[] = {
      // An option with status yes drops everything up to the next mark.
      {"a\n\xA4IF historical\nb c\n\xA4 d", {{1232, "a"}, {1232, "d"}}, 3},
      // Status no or an unknown option drops nothing.
      {"a\n\xA4IF FANTASY\nb\n", {{1232, "a"}, {1232, "b"}}, 3},
      {"\xA4IF unknown\nb", {{1232, "b"}}, 1},
      // An else line inverts; the text after the closing mark is read as ordinary text.
      {"\xA4IF fantasy\nb\n\xA4" "ELSE\nc\n\xA4zz d", {{1232, "b"}, {1232, "zz"}, {1232, "d"}}, 4},
      // Other directive words leave the state alone.
      {"\xA4XX\nb", {{1232, "b"}}, 1},
      // A line with only E, a cut-off line and a condition without a blank end the input.
      {"a\n\xA4" "E\nb", {{1232, "a"}}, 1},
      {"a\n\xA4IF historical", {{1232, "a"}}, 1},
      {"a \xA4IFX\nb", {{1232, "a"}}, 1},
      // A skipped section that never closes ends the input.
      {"a \xA4IF historical\nb c", {{1232, "a"}}, 1},
  };
  for (const auto& c : cases) {
    auto f = Open(c.text);
    Tokens got;
    while (f->Next()) got.emplace_back(f->current.id, f->current.text);
    EXPECT_EQ(got, c.tokens) << c.text;
    EXPECT_EQ(f->line, c.lines) << c.text;
  }
}

TEST_F(ScriptConditionTest, OverlongDirectiveLineIsBounded) {
  std::string text = "\xA4IF " + std::string(20000, 'h') + "\nb";
  EXPECT_EQ(Scan(text), (Tokens{{1232, "b"}}));
}

// Quoted strings, comments, conditional sections and punctuation that run across the
// end of the read buffer at every offset read as they do inside it.
TEST_F(ScriptConditionTest, SpecialTokensAcrossTheBufferEnd) {
  const size_t buffer = 64 * 1024;
  // The braces inside the quotes have the stop byte's value.
  const std::string tail =
      "a \"quoted\r\nstring\" # comment\n\xA4IF historical\nskipped\n\xA4 x={y}\r\n\"}}b}\"";
  const Tokens expected = {{1232, "a"}, {1232, "quoted\nstring"}, {KW_x, "x"}, {1, "="},
                           {3, "{"},    {KW_y, "y"},               {4, "}"},   {1232, "}}b}"}};
  for (size_t k = 1; k <= tail.size() + 1; ++k) {
    SCOPED_TRACE(k);
    auto f = Open(std::string(buffer - k, ' ') + tail);
    Tokens got;
    while (f->Next()) got.emplace_back(f->current.id, f->current.text);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(f->line, 4u);
  }
}

}  // namespace

namespace {

// A text read in memory gives the tokens and line counts the same bytes give read from a file.
TEST_F(ScriptFileTest, ATextInMemoryReadsAsTheFileWould) {
  const std::string longWord(300, 'w');
  const char* const texts[] = {
      "",
      "a = 1",
      "key = { 1 2 3 }\r\nname = \"quoted text\" # a comment\r\nlast",
      "war = -12.5000\n\n\nflags = { some_rather_long_flag_name = 1 }",
      "x = \"unterminated",
  };
  std::vector<std::string> cases(std::begin(texts), std::end(texts));
  cases.push_back("word = " + longWord + "\r\nnext = 2");
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    auto file = Open(text);
    auto memory = ScriptFile::OverText(text, "memory");
    for (;;) {
      const uint32_t a = file->Next(), b = memory->Next();
      ASSERT_EQ(a, b);
      if (!a) break;
      EXPECT_EQ(file->current.id, memory->current.id);
      EXPECT_STREQ(file->current.text, memory->current.text);
      EXPECT_EQ(file->line, memory->line);
    }
    EXPECT_EQ(memory->Next(), 0u) << "the end stays the end";
    EXPECT_STREQ(memory->path, "memory");
  }
}

TEST_F(ScriptFileTest, WritingIntoMemoryGivesTheBytesPut) {
  auto out = ScriptFile::ForText();
  ASSERT_TRUE(out->IsOpen());
  const std::string big(3 << 20, 'b');  // past the gathered output's size
  EXPECT_EQ(out->Put("ai = {\r\n", 8), 0);
  EXPECT_EQ(out->Put(big.data(), big.size()), 0);
  EXPECT_EQ(out->TakeText(), "ai = {\r\n" + big);
  EXPECT_EQ(out->Put("}", 1), 0);
  EXPECT_EQ(out->TakeText(), "ai = {\r\n" + big + "}") << "taking leaves the text";
}

}  // namespace

// Long texts put as lasting are written from where they lie, between the bytes gathered
// before and after them: the file gets every byte in the order put, also where the output
// was held and texts inserted, where a text changed after SettleLasting, where another file
// took lasting texts meanwhile and where there are more of them than one write takes.
TEST_F(ScriptFileTest, LastingTextsWriteInTheOrderPut) {
  const std::string a(5000, 'a'), b(7000, 'b'), shortText = "s = 1 ";
  struct Case {
    const char* name;
    std::function<std::string(ScriptFile&, ScriptFile&, std::string&)> write;  // the text expected
  };
  const std::vector<Case> cases = {
      {"between gathered bytes",
       [&](ScriptFile& f, ScriptFile&, std::string&) {
         f.Put("x = {", 5);
         f.PutLasting(a.data(), a.size());
         f.Put("} ", 2);
         f.PutLasting(b.data(), b.size());
         f.PutLasting(a.data(), a.size());
         f.Put("y", 1);
         return "x = {" + a + "} " + b + a + "y";
       }},
      {"short texts are copied",
       [&](ScriptFile& f, ScriptFile&, std::string& changing) {
         changing = shortText;
         f.Put("<", 1);
         f.PutLasting(changing.data(), changing.size());
         changing.assign(changing.size(), '?');
         return "<" + shortText;
       }},
      {"changed after settling",
       [&](ScriptFile& f, ScriptFile&, std::string& changing) {
         changing = b;
         f.Put("<", 1);
         f.PutLasting(changing.data(), changing.size());
         ScriptFile::SettleLasting();
         changing.assign(changing.size(), '?');
         f.Put(">", 1);
         return "<" + b + ">";
       }},
      {"held and inserted after",
       [&](ScriptFile& f, ScriptFile&, std::string&) {
         f.Put("{", 1);
         f.PutLasting(a.data(), a.size());
         f.HoldOutput();
         const size_t places[2] = {f.OutputPlace(), f.OutputPlace() + 2};
         f.Put("p q ", 4);
         // Held: copied into the gathered output.
         f.PutLasting(b.data(), b.size());
         f.InsertAt(places, 2, "\r\n", 2);
         f.ReleaseOutput();
         return "{" + a + "\r\np \r\nq " + b;
       }},
      {"another file took lasting texts",
       [&](ScriptFile& f, ScriptFile& other, std::string& changing) {
         changing = a;
         f.PutLasting(changing.data(), changing.size());
         other.PutLasting(b.data(), b.size());
         ScriptFile::SettleLasting();
         changing.assign(changing.size(), '?');
         EXPECT_EQ(other.TakeText(), "o" + b);
         return "-" + a;
       }},
      {"more than one write takes",
       [&](ScriptFile& f, ScriptFile&, std::string&) {
         std::string want = "-";
         for (int i = 0; i < 600; ++i) {
           const char mark = static_cast<char>('0' + i % 10);
           f.Put(&mark, 1);
           f.PutLasting(i % 2 ? a.data() : b.data(), i % 2 ? a.size() : b.size());
           want += mark;
           want += i % 2 ? a : b;
         }
         return want;
       }},
  };
  for (const Case& c : cases) {
    auto f = ScriptFile::ForText();
    auto other = ScriptFile::ForText();
    ASSERT_TRUE(f->IsOpen() && other->IsOpen());
    // The gathered output exists once something was put.
    f->Put("-", 1);
    other->Put("o", 1);
    std::string changing;
    std::string want = c.write(*f, *other, changing);
    if (want.front() != '-') want.insert(0, "-");
    EXPECT_EQ(f->TakeText(), want) << c.name;
  }
}
