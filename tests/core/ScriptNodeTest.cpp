#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DataDirFixture.h"
#include "core/CountryTagLookup.h"
#include "core/Date.h"
#include "core/GamePoint.h"
#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// Counts its own destruction so tests can see when the tree lets go.
class CountedNode : public ScriptIntNode {
 public:
  CountedNode(int32_t v, int* deaths) : ScriptIntNode(v), deaths_(deaths) {}
  ~CountedNode() override { ++*deaths_; }

 private:
  int* deaths_;
};

// year = 0, month = 1, ... as single nodes.
std::vector<ScriptNode*> AssignmentList(int n) {
  std::vector<ScriptNode*> v;
  for (int i = 0; i < n; ++i) v.push_back(new ScriptAssignmentNode(KW_year + i, new ScriptIntNode(i)));
  return v;
}

class ScriptNodeTest : public qortest::DataDirTest {
 protected:
  // Writes the node as the save writer does and returns the bytes of the file.
  static ScriptBlockNode* Assignments(int n) {
    auto* block = new ScriptBlockNode;
    for (int i = 0; i < n; ++i) block->AddChild(new ScriptAssignmentNode(KW_year + i, new ScriptIntNode(i)));
    return block;
  }

  // Reads a written tree back: keys become keywords or names, quoted or bare words
  // values become strings, numbers with a point floats.
  static ScriptNode* ReadValue(ScriptFile& f, const Token& t) {
    if (t.id == TOK_OPEN_BRACE) return ReadBlock(f);
    if (t.id == TOK_NUMBER)
      return std::strchr(t.text, '.') ? static_cast<ScriptNode*>(new ScriptFloatNode(static_cast<float>(std::atof(t.text))))
                                      : new ScriptIntNode(std::atoi(t.text));
    if (t.id == KW_yes || t.id == KW_no) return new ScriptBoolNode(t.id == KW_yes);
    if (t.id == TOK_NAME) return new ScriptStringNode(t.text);
    return new ScriptKeywordNode(t.id);
  }
  static ScriptBlockNode* ReadBlock(ScriptFile& f) {
    auto* block = new ScriptBlockNode;
    while (f.Peek().id != TOK_CLOSE_BRACE && f.Peek().id != TOK_END) {
      f.Next();
      Token key = f.current;
      if (f.Peek().id == TOK_EQUALS) {
        f.Next();
        f.Next();
        const Token value = f.current;  // Peek overwrites current
        ScriptNode* k = key.id == TOK_NAME ? new ScriptKeywordNode(key.text) : new ScriptKeywordNode(key.id);
        block->AddChild(new ScriptAssignmentNode(k, ReadValue(f, value)));
      } else {
        block->AddChild(ReadValue(f, key));
      }
    }
    f.Next();
    return block;
  }
  ScriptBlockNode* ReadBack() {
    ScriptFile f("out.txt", "r");
    EXPECT_EQ(f.Next(), 1u);
    EXPECT_EQ(f.current.id, TOK_OPEN_BRACE);
    ScriptBlockNode* root = ReadBlock(f);
    EXPECT_EQ(f.Next(), 0u) << "nothing after the root block";
    return root;
  }
};

TEST_F(ScriptNodeTest, ValuesAreWrittenWithABlankAfterEach) {
  struct Case {
    ScriptNode* node;
    const char* text;
  } cases[] = {
      {new ScriptIntNode(42), "42 "},
      {new ScriptIntNode(-7), "-7 "},
      {new ScriptFloatNode(-0.5f), "-0.5000 "},
      {new ScriptFloatNode(2.5f), "2.5000 "},
      {new ScriptBoolNode(true), "yes "},
      {new ScriptBoolNode(false), "no "},
      {new ScriptStringNode("a b"), "\"a b\" "},
      {new ScriptKeywordNode(static_cast<uint32_t>(KW_attack)), "attack "},
      {new ScriptKeywordNode("GER"), "GER "},
      {new ScriptAssignmentNode(KW_speed, new ScriptIntNode(3)), "speed = 3 "},
      {new ScriptIdNode(TypedId(4712, 4000000000u)), "{ type = 4712 id = 4000000000 } "},
      {new ScriptBlockNode, "{ } "},
      {new ScriptIntListNode, "{ } "},
      {new ScriptIntListNode({1, -2, 2147483647, -2147483647 - 1}), "{ 1 -2 2147483647 -2147483648 } "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.node), c.text);
    c.node->Release();
  }
}

// A packed number list writes what a block of int nodes writes, also past its gathering
// buffer, and its copy is its own.
TEST_F(ScriptNodeTest, PackedNumberListWritesAsIntNodes) {
  std::vector<int32_t> numbers;
  auto* block = new ScriptBlockNode;
  for (int32_t i = 0; i < 3000; ++i) {
    numbers.push_back(i * 7919 - 1000000);
    block->AddChild(new ScriptIntNode(numbers.back()));
  }
  auto* packed = new ScriptIntListNode(numbers);
  auto* copy = static_cast<ScriptIntListNode*>(packed->Clone());
  packed->values.clear();
  EXPECT_EQ(Written(copy, 1), Written(block, 1));
  for (ScriptNode* n : {static_cast<ScriptNode*>(block), static_cast<ScriptNode*>(packed),
                        static_cast<ScriptNode*>(copy)})
    n->Release();
}

// Number texts rendered straight into packed text give what the nodes of their values
// write: the shortcuts for texts already in the written form agree with the long way.
TEST_F(ScriptNodeTest, PackedTextNumbersWriteAsTheirNodes) {
  std::vector<std::string> ints = {"0", "-0", "00", "7", "-7", "007", "123456789", "-123456789", "1234567890",
                                   "2147483647", "2147483648", "-2147483649", "99999999999999999999", "1-2", "-",
                                   "--1", "12-", "0000000001"};
  std::vector<std::string> floats;
  const char* wholes[] = {"", "0", "00", "1", "7", "10", "099", "512", "999", "1000", "1023", "1024", "12345", "0999"};
  const char* decimals[] = {"", "0", "5", "05", "07", "25", "0001", "4999", "5000", "9999", "00005", "99995", "123456"};
  for (const char* w : wholes)
    for (const char* d : decimals)
      for (const char* sign : {"", "-"}) floats.push_back(std::string(sign) + w + "." + d);
  for (uint32_t x = 1; floats.size() < 20000; x = x * 1103515245u + 12345u) {
    const uint32_t whole = (x >> 8) % 1000;
    floats.push_back(std::to_string(whole) + "." + std::to_string(x % 10000 + 10000).substr(1 + x % 4));
  }
  for (const char* odd : {"1.2.3", "1-2.5", "-.5", "1.", "-0.0", "0.00005", "999.99995", "1e5.5"}) floats.push_back(odd);
  for (const char* longer : {"123456789012345", "1234567890123456"}) ints.push_back(longer);
  for (const char* longer : {"0.00000000000000", "1.00000000000000000"}) floats.push_back(longer);
  // Each also as a token's text, with what lies after its end in the token not all zero.
  ScriptPackedText text, tokens;
  std::string expected;
  char word[kScriptWordSize];
  Token token;
  std::memset(token.text, '.', sizeof token.text);
  uint32_t kinds = 0;
  for (const auto& i : ints) {
    text.IntText(i.c_str());
    expected.append(word, FormatIntWord(TextToInt(i.c_str()), word));
    token.SetText(i.c_str());
    kinds += tokens.NumberToken(token.text) == SNK_INT;
  }
  for (const auto& f : floats) {
    text.FloatText(f.c_str());
    expected.append(word, FormatFloatWord(static_cast<float>(std::atof(f.c_str())), word));
    token.SetText(f.c_str());
    kinds += tokens.NumberToken(token.text) == SNK_FLOAT;
  }
  EXPECT_EQ(kinds, ints.size() + floats.size());
  for (ScriptPackedText* built : {&text, &tokens}) {
    ScriptPackedNode* packed = built->Take(SNK_BLOCK);
    packed->AddRef();
    size_t i = 0;
    const std::string_view got = packed->GetText();
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    EXPECT_EQ(i, expected.size()) << "parts at " << i << ": " << expected.substr(i < 30 ? 0 : i - 30, 60);
    EXPECT_EQ(got.size(), expected.size());
    packed->Release();
  }
}

// A token's text writes as ShortIntText and String write the same text.
TEST_F(ScriptNodeTest, PackedTextTokenTextsWriteAsTheirTexts) {
  const char* texts[] = {"", "0", "-0", "7", "-12", "007", "123456789", "1234567890", "-123456789", "1.5", "GER",
                         "Area 0", "a\"b", "\"", "fifteen chars..", "sixteen chars...", "a much longer text than sixteen"};
  ScriptPackedText text, tokens;
  Token token;
  std::memset(token.text, '"', sizeof token.text);
  for (const char* t : texts) {
    token.SetText(t);
    EXPECT_EQ(tokens.ShortIntToken(token.text), text.ShortIntText(t)) << t;
    tokens.StringToken(token.text);
    text.String(t);
    tokens.NameToken(token.text);
    text.Name(t);
  }
  // Every byte inside a name, at its start and end.
  for (int c = 1; c < 256; ++c) {
    const char middle[] = {'a', static_cast<char>(c), 'b', '\0'};
    const char end[] = {'a', static_cast<char>(c), '\0'};
    for (const char* t : {middle, middle + 1, static_cast<const char*>(end)}) {
      token.SetText(t);
      tokens.NameToken(token.text);
      text.Name(t);
    }
  }
  for (uint32_t id : {uint32_t{KW_attack}, uint32_t{KW_id}, uint32_t{KW_type}}) {
    tokens.KeywordEquals(id);
    text.Keyword(id);
    text.Equals();
  }
  EXPECT_EQ(tokens.TextSince(0), text.TextSince(0));
}

// A packed value writes its blocks' lines as their nodes would at the indent it is written
// at, is shared by its copies and fails without a stream.
TEST_F(ScriptNodeTest, PackedValueLayout) {
  // { a = 1 b = { 1 2 } c = "x y" d = attack } and the same as nodes.
  ScriptPackedText text;
  text.OpenBlock();
  const char* keys[] = {"a", "b", "c", "d"};
  for (const char* key : keys) {
    text.BeginChild(false);
    text.Name(key);
    text.Equals();
    if (key[0] == 'a') text.IntText("1");
    if (key[0] == 'b') {
      text.OpenBlock();
      for (const char* n : {"1", "2"}) {
        text.BeginChild(true);
        text.IntText(n);
        text.EndChild();
      }
      text.CloseBlock();
    }
    if (key[0] == 'c') text.String("x y");
    if (key[0] == 'd') text.Keyword(KW_attack);
    text.EndChild();
  }
  text.CloseBlock();
  ScriptPackedNode* packed = text.Take(SNK_BLOCK);
  packed->AddRef();
  auto* block = new ScriptBlockNode;
  block->AddRef();
  block->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode("a"), new ScriptIntNode(1)));
  block->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode("b"), new ScriptIntListNode({1, 2})));
  block->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode("c"), new ScriptStringNode("x y")));
  block->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode("d"), new ScriptKeywordNode(KW_attack)));
  for (int indent = 0; indent <= 3; ++indent) EXPECT_EQ(Written(packed, indent), Written(block, indent)) << indent;
  EXPECT_EQ(Written(packed, 1), "{ \n        a = 1 \n        b = { 1 2 } \n        c = \"x y\" \n        d = attack \n        } ");
  // The text kept as last written follows a change of indent or of line ends.
  packed->KeepWrittenText();
  for (int round = 0; round < 2; ++round)
    for (int indent : {1, 1, 0, 3, 2, 1})
      for (bool crlf : {false, true, true})
        EXPECT_EQ(Written(packed, indent, crlf), Written(block, indent, crlf)) << indent << (crlf ? " with CR" : "");
  EXPECT_EQ(packed->Clone(), packed);
  ScriptFileRef none;
  EXPECT_EQ(packed->Write(none, 0), -2);
  block->Release();
  packed->Release();
}

// Texts share the builder's memory, move on when it is full and outlive the builder, each
// node holding what its text lies in.
TEST_F(ScriptNodeTest, PackedTextsOutliveTheirBuilder) {
  std::vector<ScriptPackedNode*> nodes;
  std::vector<std::string> expected;
  {
    ScriptPackedText text;
    for (int value = 0; value < 40; ++value) {
      // Every tenth value is larger than a memory chunk.
      const int count = value % 10 == 9 ? 30000 : 500 + value;
      std::string written = "{ ";
      text.OpenBlock();
      for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i * 37 - value);
        text.BeginChild(true);
        text.IntText(number.c_str());
        text.EndChild();
        written += number + " ";
      }
      text.CloseBlock();
      nodes.push_back(text.Take(SNK_BLOCK));
      nodes.back()->AddRef();
      expected.push_back(written + "} ");
    }
  }
  // Some go first; the rest still write their own texts.
  for (size_t i = 0; i < nodes.size(); i += 2) nodes[i]->Release();
  for (size_t i = 1; i < nodes.size(); i += 2) {
    EXPECT_TRUE(nodes[i]->GetText() == expected[i]) << i;
    nodes[i]->Release();
  }
}

// A country id is written as the tag the installed lookup gives; with none, or when the
// lookup has no tag, in the number form of any other id.
TEST_F(ScriptNodeTest, CountryIdsAreWrittenByTheInstalledTagLookup) {
  const char* numbers = "{ type = 3 id = 7 } ";
  auto* node = new ScriptIdNode(TypedId(3, 7));
  EXPECT_EQ(Written(node), numbers);
  InstallCountryTagLookup({nullptr, [](uint32_t index) -> const char* { return index == 7 ? "AAA" : nullptr; }});
  EXPECT_EQ(Written(node), "AAA ");
  node->id = TypedId(3, 8);
  EXPECT_EQ(Written(node), "{ type = 3 id = 8 } ");
  node->id = TypedId(4, 7);
  EXPECT_EQ(Written(node), "{ type = 4 id = 7 } ");
  node->id = TypedId(65535, 4000000000u);
  EXPECT_EQ(Written(node), "{ type = 65535 id = 4000000000 } ");
  InstallCountryTagLookup({});
  node->id = TypedId(3, 7);
  EXPECT_EQ(Written(node), numbers);
  node->Release();
}

// The line starts made once for the usual indents are those made afresh: a line end and the
// indent's text once per unit, as many as the buffer holds.
TEST_F(ScriptNodeTest, LineStartsOfEveryIndent) {
  const std::string unit = ScriptIdText(TOK_INDENT);
  for (const bool crlf : {false, true})
    for (int units = -1; units < 40; ++units) {
      std::string expected = crlf ? "\r\n" : "\n";
      for (int i = 0;
           i < units && expected.size() + std::max(unit.size(), kScriptIdTextRoom) <= kScriptWordSize; ++i)
        expected += unit;
      char out[kScriptWordSize];
      const size_t n = FormatLineStart(crlf, units, out);
      EXPECT_EQ(std::string(out, n), expected) << "units " << units << (crlf ? " with CR" : "");
    }
}

TEST_F(ScriptNodeTest, BlockLayout) {
  ScriptBlockNode* three = Assignments(3);
  EXPECT_EQ(Written(three), "{ year = 0 month = 1 day = 2 } ");
  three->Release();

  auto* ints = new ScriptBlockNode;
  for (int i = 1; i <= 5; ++i) ints->AddChild(new ScriptIntNode(i));
  for (int indent : {0, 1, 2, 3}) EXPECT_EQ(Written(ints, indent), "{ 1 2 3 4 5 } ");
  ints->Release();

  ScriptBlockNode* four = Assignments(4);
  const std::string pad(12, ' ');
  EXPECT_EQ(Written(four, 2), "{ \n" + pad + "year = 0 \n" + pad + "month = 1 \n" + pad + "day = 2 \n" + pad +
                                  "hour = 3 \n" + pad + "} ");
  EXPECT_EQ(Written(four, 3), "{ year = 0 month = 1 day = 2 hour = 3 } ");
  const std::string one(4, ' ');
  EXPECT_EQ(Written(four, 0), "{ \n" + one + "year = 0 \n" + one + "month = 1 \n" + one + "day = 2 \n" + one +
                                  "hour = 3 \n" + one + "} ");
  four->Release();
}

TEST_F(ScriptNodeTest, StreamedBlockWritesAsTheTree) {
  // Each case makes its children afresh: the stream lets them go as it writes them.
  using Children = std::vector<ScriptNode*> (*)();
  const struct {
    const char* name;
    Children children;
  } cases[] = {
      {"none", [] { return std::vector<ScriptNode*>{}; }},
      {"three", [] { return AssignmentList(3); }},
      {"four", [] { return AssignmentList(4); }},
      {"seven", [] { return AssignmentList(7); }},
      {"values", [] {
         return std::vector<ScriptNode*>{new ScriptIntNode(1), new ScriptFloatNode(2.5f), new ScriptStringNode("a b"),
                                         new ScriptIntNode(4), new ScriptIntNode(5)};
       }},
      {"a value after keys", [] {
         std::vector<ScriptNode*> v = AssignmentList(4);
         v.push_back(new ScriptIntNode(9));
         return v;
       }},
      {"a missing first child", [] {
         std::vector<ScriptNode*> v{nullptr};
         for (ScriptNode* n : AssignmentList(4)) v.push_back(n);
         return v;
       }},
      {"nested blocks", [] {
         std::vector<ScriptNode*> v = AssignmentList(2);
         auto* inner = new ScriptBlockNode;
         for (ScriptNode* n : AssignmentList(5)) inner->AddChild(n);
         v.push_back(new ScriptAssignmentNode(KW_date, inner));
         v.push_back(new ScriptAssignmentNode(KW_id, new ScriptIntListNode({1, 2, 3})));
         return v;
       }},
  };
  for (const auto& c : cases)
    for (int indent : {0, 1, 2, 3})
      for (bool crlf : {false, true}) {
        auto* tree = new ScriptBlockNode;
        for (ScriptNode* n : c.children()) tree->AddChild(n);
        const std::string expected = WrittenAndReleased(tree, indent, crlf);
        const std::string streamed = Streamed(
            [&](ScriptChildSink& block) {
              for (ScriptNode* n : c.children()) block.AddChild(n);
            },
            indent, crlf);
        EXPECT_EQ(streamed, expected) << c.name << " at indent " << indent << (crlf ? " with CR" : "");
      }
}

// Children added to a sink, each case streamed at every indent with and without CR, write as
// the tree a block sink makes of them.
struct AddsCase {
  const char* name;
  void (*adds)(ScriptChildSink&);
};

class StreamedAsTreeTest : public ScriptNodeTest {
 protected:
  template <size_t N>
  void ExpectStreamedAsTree(const AddsCase (&cases)[N]) {
    for (const auto& c : cases)
      for (int indent : {0, 1, 2, 3})
        for (bool crlf : {false, true}) {
          auto* tree = new ScriptBlockNode;
          ScriptBlockSink sink(*tree);
          c.adds(sink);
          const std::string expected = WrittenAndReleased(tree, indent, crlf);
          EXPECT_EQ(Streamed(c.adds, indent, crlf), expected) << c.name << " at indent " << indent << (crlf ? " with CR" : "");
        }
  }
};

// Numbers added by key are written as their assignment nodes, also among the first children
// a stream holds back and after a child that is a value.
TEST_F(StreamedAsTreeTest, StreamedNumbersWriteAsTheirNodes) {
  const AddsCase cases[] = {
      {"two", [](ScriptChildSink& b) {
         b.AddInt(KW_year, -12);
         b.AddFloat(KW_month, 2.5f);
       }},
      {"six", [](ScriptChildSink& b) {
         for (int i = 0; i < 3; ++i) b.AddInt(KW_year + i, i * 1000 - 1);
         b.AddFloat(KW_hour, -0.00004f);
         b.AddFloat(KW_id, 123456.789f);
         b.AddInt(KW_date, 2147483647);
       }},
      {"after nodes", [](ScriptChildSink& b) {
         for (ScriptNode* n : AssignmentList(4)) b.AddChild(n);
         b.AddInt(KW_id, 7);
         b.AddChild(nullptr);
         b.AddFloat(KW_date, 1e9f);
       }},
      {"after a value", [](ScriptChildSink& b) {
         b.AddChild(new ScriptIntNode(1));
         b.AddInt(KW_id, 2);
         b.AddFloat(KW_date, 3.0f);
         b.AddInt(KW_year, 4);
       }},
  };
  ExpectStreamedAsTree(cases);
}

// Words, quoted texts and nested blocks added by key are written as their nodes: a nested
// block held back with the first children, one streamed in its turn (a block in a block in a
// block, whose form changes with the depth), and blocks told they hold many children.
TEST_F(StreamedAsTreeTest, StreamedRecordsWriteAsTheirNodes) {
  const AddsCase cases[] = {
      {"words and texts", [](ScriptChildSink& b) {
         b.AddWord(KW_type, KW_attack);
         b.AddString(KW_name, "Corin \"the\" Marrowby");
         b.AddWord(KW_trait, KW_yes);
         b.AddString(KW_picture, "");
         b.AddWord(KW_category, KW_no);
       }},
      {"two words", [](ScriptChildSink& b) {
         b.AddWord(KW_type, KW_attack);
         b.AddString(KW_name, "x");
       }},
      {"a block held back", [](ScriptChildSink& b) {
         b.AddBlock(KW_date, [](ScriptChildSink& d) { d.AddInt(KW_year, 1936); });
         b.AddInt(KW_id, 1);
       }},
      {"blocks in blocks", [](ScriptChildSink& b) {
         b.AddBlock(KW_date, [](ScriptChildSink& d) { d.AddInt(KW_year, 1936); });
         for (int i = 0; i < 3; ++i) b.AddInt(KW_year + i, i);
         b.AddBlock(KW_relation, [](ScriptChildSink& r) {
           r.AddString(KW_name, "ENG");
           r.AddFloat(KW_value, -12.5f);
           r.AddBlock(KW_guaranteed, [](ScriptChildSink& d) {
             for (int i = 0; i < 4; ++i) d.AddInt(KW_year + i, 1936 + i);
             d.AddBlock(KW_date, [](ScriptChildSink& e) {
               for (int i = 0; i < 5; ++i) e.AddWord(KW_type, KW_attack);
             });
           });
           r.AddWord(KW_trade, KW_yes);
         });
         b.AddBlock(KW_date, [](ScriptChildSink&) {});
       }},
      {"told many", [](ScriptChildSink& b) {
         b.WillHoldMany();
         b.AddBlock(KW_relation, [](ScriptChildSink& r) {
           r.WillHoldMany();
           r.AddString(KW_name, "GER");
           r.AddInt(KW_id, 2);
           r.AddFloat(KW_value, 0.25f);
           r.AddWord(KW_trade, KW_no);
         });
         b.AddInt(KW_id, 3);
         b.AddWord(KW_type, KW_attack);
         b.AddString(KW_name, "y");
       }},
      {"told many after a child", [](ScriptChildSink& b) {
         b.AddInt(KW_id, 3);
         b.WillHoldMany();
         for (int i = 0; i < 4; ++i) b.AddWord(KW_type, KW_attack);
       }},
      // Megabytes come before the fourth child shows the form of the blocks around them.
      {"first children larger than the output buffer", [](ScriptChildSink& b) {
         b.AddBlock(KW_relation, [](ScriptChildSink& r) {
           r.AddBlock(KW_date, [](ScriptChildSink& d) {
             std::vector<int32_t> many(400000);
             for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int32_t>(i * 7919 % 1000003);
             d.AddChild(new ScriptAssignmentNode(KW_history, new ScriptIntListNode(std::move(many))));
             for (int i = 0; i < 3; ++i) d.AddInt(KW_year + i, i);
           });
           r.AddChild(new ScriptAssignmentNode(KW_id, new ScriptIntListNode(std::vector<int32_t>(300000, -123456))));
           r.AddString(KW_name, "ENG");
           r.AddFloat(KW_value, 0.5f);
         });
         for (int i = 0; i < 4; ++i) b.AddInt(KW_year + i, 1936 + i);
       }},
  };
  ExpectStreamedAsTree(cases);
}

// Typed ids, lists of numbers and dates added by key are written as their nodes: a country
// by its tag or, without a tag, as the number form; lists empty, short and larger than the
// output buffer, among the held first children and after them.
TEST_F(StreamedAsTreeTest, StreamedIdsListsAndDatesWriteAsTheirNodes) {
  InstallCountryTagLookup(
      {nullptr, [](uint32_t index) -> const char* { return index == 7 ? "AAA" : nullptr; }});
  const AddsCase cases[] = {
      {"ids",
       [](ScriptChildSink& b) {
         b.AddId(KW_id, TypedId(4712, 12));
         b.AddId(KW_target, TypedId(3, 7));
         b.AddId(KW_sunk, TypedId(3, 9));
         b.AddId(KW_origin, TypedId());
         b.AddId(KW_project, TypedId(65535, 4294967295u));
       }},
      {"lists held back",
       [](ScriptChildSink& b) {
         const int32_t few[] = {1, -2, 2147483647, -2147483647 - 1};
         b.AddInts(KW_path, few, 0);
         b.AddInts(KW_history, few, 4);
         b.AddId(KW_id, TypedId(10, 3));
       }},
      {"a list first",
       [](ScriptChildSink& b) {
         const int32_t few[] = {5, 6};
         b.AddInts(KW_path, few, 2);
         for (int i = 0; i < 4; ++i) b.AddInts(KW_history, few, 1);
       }},
      {"a list larger than the output buffer",
       [](ScriptChildSink& b) {
         std::vector<int32_t> many(300000);
         for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int32_t>(i * 7919 % 1000003) - 500000;
         b.AddId(KW_id, TypedId(10, 3));
         b.AddInts(KW_history, many.data(), many.size());
         for (int i = 0; i < 3; ++i) b.AddInts(KW_path, many.data() + i, 3);
         b.AddInts(KW_history, many.data(), many.size());
       }},
      {"dates",
       [](ScriptChildSink& b) {
         Date::Write(b, KW_date, GameDate(0, 0, 0, 1936));
         Date::Write(b, KW_startdate, GameDate(23, 29, 11, 1941));
         b.AddBlock(KW_relation, [](ScriptChildSink& r) {
           r.AddInt(KW_id, 1);
           Date::Write(r, KW_guaranteed, GameDate(5, 2, 13, 1938));
         });
       }},
  };
  ExpectStreamedAsTree(cases);
  InstallCountryTagLookup({});
}

// Every key of the keyword table, short and long, is written as its assignment node writes it
// (the line end's the node's own way); words alone and blocks keyed by a typed id (a country
// by its tag or, without one, in the number form) are written as their nodes too.
TEST_F(StreamedAsTreeTest, StreamedKeysWordsAndIdKeysWriteAsTheirNodes) {
  InstallCountryTagLookup(
      {nullptr, [](uint32_t index) -> const char* { return index == 7 ? "AAA" : nullptr; }});
  const AddsCase cases[] = {
      {"every key",
       [](ScriptChildSink& b) {
         for (uint32_t key = 0; key < kKeywordIdCount + 2; ++key) b.AddInt(key, static_cast<int32_t>(key));
       }},
      {"two words",
       [](ScriptChildSink& b) {
         b.AddKeyword(KW_attack);
         b.AddKeyword(KW_yes);
       }},
      {"five words",
       [](ScriptChildSink& b) {
         for (uint32_t word : {KW_attack, KW_yes, KW_no, KW_type, KW_attack}) b.AddKeyword(word);
       }},
      {"words after a value and keys",
       [](ScriptChildSink& b) {
         b.AddInt(KW_id, 1);
         for (int i = 0; i < 4; ++i) b.AddKeyword(KW_january + static_cast<uint32_t>(i));
         b.AddChild(new ScriptIntNode(2));
         b.AddKeyword(KW_no);
       }},
      {"an id key first",
       [](ScriptChildSink& b) {
         b.AddIdBlock(TypedId(3, 7), [](ScriptChildSink& d) { Date::WriteKeys(d, GameDate(1, 2, 3, 1938)); });
         b.AddInt(KW_id, 1);
       }},
      {"id keys",
       [](ScriptChildSink& b) {
         b.AddIdBlock(TypedId(3, 7), [](ScriptChildSink& d) { Date::WriteKeys(d, GameDate(0, 0, 0, 1936)); });
         b.AddIdBlock(TypedId(3, 9), [](ScriptChildSink& d) { d.AddInt(KW_year, 1937); });
         b.AddIdBlock(TypedId(4712, 12), [](ScriptChildSink&) {});
         b.AddIdBlock(TypedId(), [](ScriptChildSink& d) {
           d.AddIdBlock(TypedId(3, 7),
                        [](ScriptChildSink& e) { Date::WriteKeys(e, GameDate(23, 29, 11, 1941)); });
         });
         b.AddWord(KW_type, KW_attack);
       }},
  };
  ExpectStreamedAsTree(cases);
  InstallCountryTagLookup({});
}

// Every key with a number or a word, every word as a value, and more than the gathered output
// holds at once: the quick way of a key = value and the general one write the same.
TEST_F(StreamedAsTreeTest, StreamedValuesOfEveryKeyAndWordWriteAsTheirNodes) {
  const AddsCase cases[] = {
      {"every key with a float",
       [](ScriptChildSink& b) {
         for (uint32_t key = 0; key < kKeywordIdCount + 2; ++key) {
           b.AddFloat(key, 0.25f * static_cast<float>(key) - 3.0f);
           if (key % 97 == 0) b.AddFloat(key, 3e12f);
         }
       }},
      {"every key with a word",
       [](ScriptChildSink& b) {
         for (uint32_t key = 0; key < kKeywordIdCount + 2; ++key)
           b.AddWord(key, key % 2 ? KW_yes : KW_attack);
       }},
      {"every word",
       [](ScriptChildSink& b) {
         for (uint32_t word = 0; word < kKeywordIdCount + 2; ++word) b.AddWord(KW_type, word);
       }},
      {"a first word, then numbers",
       [](ScriptChildSink& b) {
         b.AddWord(KW_trade, KW_no);
         b.AddInt(KW_id, 1);
         b.AddFloat(KW_value, -0.5f);
       }},
      {"more than the output gathers",
       [](ScriptChildSink& b) {
         for (int32_t i = 0; i < 30000; ++i) {
           b.AddFloat(KW_value, static_cast<float>(i) * 1.25f);
           b.AddInt(KW_id, i);
           b.AddWord(KW_trade, i % 3 ? KW_yes : KW_no);
         }
       }},
  };
  ExpectStreamedAsTree(cases);
}

// A kept block writes what the block written afresh writes: among the first children its
// parent holds back or after them, at every indent with and without CR, and longer than the
// gathered output. Its text is made again whenever the bytes it is made from, its indent or
// its line ends change, and written as it stands while they stay, whatever the writer adds.
TEST_F(ScriptNodeTest, AKeptBlockWritesAsItsBlockWould) {
  const auto fill = [](ScriptChildSink& block, int count, int value) {
    for (int i = 0; i < count; ++i) block.AddInt(KW_year + i % 3, value + i);
  };
  const auto parent = [](ScriptChildSink& sink, int before, auto&& add) {
    for (int i = 0; i < before; ++i) sink.AddInt(KW_id, i);
    add(sink);
    for (int i = 0; i < 3; ++i) sink.AddFloat(KW_hour, 0.5f * static_cast<float>(i));
  };
  for (const int before : {0, 1, 4})
    for (const int indent : {0, 1, 2, 3})
      for (const bool crlf : {false, true}) {
        ScriptKeptBlock kept;
        // Repeats, changes of either number and a change back.
        const std::pair<int, int> rounds[] = {{5, 1}, {5, 1}, {5, 2}, {2, 2}, {2, 2}, {5, 1}, {0, 0}, {5, 1}};
        for (const auto& [count, value] : rounds) {
          const std::string made = std::to_string(count) + "/" + std::to_string(value);
          const std::string got = Streamed(
              [&](ScriptChildSink& sink) {
                parent(sink, before, [&](ScriptChildSink& s) {
                  s.AddKeptBlock(KW_date, kept, made, [&](ScriptChildSink& b) { fill(b, count, value); });
                });
              },
              indent, crlf);
          const std::string want = Streamed(
              [&](ScriptChildSink& sink) {
                parent(sink, before, [&](ScriptChildSink& s) {
                  s.AddBlock(KW_date, [&](ScriptChildSink& b) { fill(b, count, value); });
                });
              },
              indent, crlf);
          EXPECT_EQ(got, want) << count << " children of " << value << " after " << before << " at indent "
                               << indent << (crlf ? " with CR" : "");
        }
        // The same bytes write the kept text, whatever the writer adds now.
        const std::string again = Streamed(
            [&](ScriptChildSink& sink) {
              parent(sink, before, [&](ScriptChildSink& s) {
                s.AddKeptBlock(KW_date, kept, "5/1", [&](ScriptChildSink& b) { fill(b, 1, 9); });
              });
            },
            indent, crlf);
        EXPECT_EQ(again, Streamed(
                             [&](ScriptChildSink& sink) {
                               parent(sink, before, [&](ScriptChildSink& s) {
                                 s.AddBlock(KW_date, [&](ScriptChildSink& b) { fill(b, 5, 1); });
                               });
                             },
                             indent, crlf));
      }
  // A tree takes the block as its children.
  ScriptKeptBlock kept;
  auto* tree = new ScriptBlockNode;
  ScriptBlockSink sink(*tree);
  sink.AddKeptBlock(KW_date, kept, "4/3", [&](ScriptChildSink& b) { fill(b, 4, 3); });
  EXPECT_EQ(WrittenAndReleased(tree), Streamed([&](ScriptChildSink& s) {
              s.AddBlock(KW_date, [&](ScriptChildSink& b) { fill(b, 4, 3); });
            }));
  // More than the gathered output holds, kept whole.
  for (int round = 0; round < 2; ++round) {
    const std::string got = Streamed([&](ScriptChildSink& s) {
      s.AddKeptBlock(KW_date, kept, "long", [&](ScriptChildSink& b) { fill(b, 300000, 7); });
    });
    ASSERT_GT(got.size(), size_t{2} << 20);
    EXPECT_EQ(got, Streamed([&](ScriptChildSink& s) {
                s.AddBlock(KW_date, [&](ScriptChildSink& b) { fill(b, 300000, 7); });
              }))
        << "round " << round;
  }
}

TEST_F(ScriptNodeTest, StreamedBlockLetsEachChildGo) {
  int deaths = 0;
  ScriptFileRef out;
  out.Open("out.txt", "w");
  {
    ScriptBlockStream block(out, 0);
    // Each goes once written, before and after the fourth shows the layout; one kept by
    // its caller stays.
    for (int i = 0; i < 4; ++i) {
      block.AddChild(new ScriptAssignmentNode(KW_year, new CountedNode(i, &deaths)));
      EXPECT_EQ(deaths, i + 1);
    }
    auto* kept = new CountedNode(5, &deaths);
    kept->AddRef();
    block.AddChild(kept);
    EXPECT_EQ(deaths, 4);
    kept->Release();
    EXPECT_EQ(deaths, 5);
    EXPECT_EQ(block.Close(), 0);
  }
  // So do those of a stream never closed.
  {
    ScriptBlockStream block(out, 0);
    block.AddChild(new ScriptAssignmentNode(KW_year, new CountedNode(6, &deaths)));
  }
  EXPECT_EQ(deaths, 6);
  out.Close();
}

TEST_F(ScriptNodeTest, StreamedBlockWithoutAStreamFails) {
  int deaths = 0;
  ScriptFileRef none;
  ScriptBlockStream block(none, 0);
  for (int i = 0; i < 5; ++i) block.AddChild(new ScriptAssignmentNode(KW_year, new CountedNode(i, &deaths)));
  EXPECT_EQ(block.Close(), -2);
  EXPECT_EQ(deaths, 5);
}

TEST_F(ScriptNodeTest, WritingWithoutAStreamFails) {
  ScriptFileRef none;
  auto* block = Assignments(4);
  EXPECT_EQ(block->Write(none, 0), -2);
  ScriptFileRef missing;
  missing.Open("no/such/folder/out.txt", "w");
  EXPECT_EQ(block->Write(missing, 0), -2);
  EXPECT_EQ(prompts.size(), 1u);
  missing.Close();
  block->Release();
}

TEST_F(ScriptNodeTest, ReferenceCounting) {
  int deaths = 0;
  auto* root = new ScriptBlockNode;
  auto* shared = new CountedNode(1, &deaths);
  auto* other = new ScriptBlockNode;
  other->AddRef();
  root->AddChild(new CountedNode(2, &deaths));
  root->AddChild(shared);
  other->AddChild(shared);
  EXPECT_EQ(shared->refCount, 2);

  root->Release();  // held by nobody: the tree goes, the shared child survives
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(shared->refCount, 1);

  auto* stranger = new ScriptIntNode(0);
  stranger->AddRef();
  other->RemoveChild(stranger);  // not a child: left alone
  EXPECT_EQ(other->GetChildCount(), 1);
  EXPECT_EQ(stranger->refCount, 1);
  stranger->Release();
  other->RemoveChild(shared);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(other->GetChildCount(), 0);
  other->Release();
}

TEST_F(ScriptNodeTest, AddChildrenMovesAndReleasesTheSource) {
  int deaths = 0;
  auto* target = new ScriptBlockNode;
  auto* source = new ScriptBlockNode;
  source->AddRef();
  source->AddChild(new CountedNode(1, &deaths));
  source->AddChild(new CountedNode(2, &deaths));
  target->AddChildren(source);
  EXPECT_EQ(target->GetChildCount(), 2);
  EXPECT_EQ(source->GetChildCount(), 0);
  EXPECT_EQ(source->refCount, 1);
  EXPECT_EQ(target->children.GetHead()->value->refCount, 1);
  source->Release();
  EXPECT_EQ(deaths, 0);

  auto* value = new ScriptIntNode(5);
  target->AddChildren(value);
  EXPECT_TRUE(target->ContainsChild(value));
  target->Release();
  EXPECT_EQ(deaths, 2);
}

TEST_F(ScriptNodeTest, CloneAndAssign) {
  auto* a = new ScriptAssignmentNode(KW_name, new ScriptStringNode("x"));
  ScriptNode* copy = a->Clone();
  ASSERT_TRUE(copy->IsAssignment());
  EXPECT_NE(copy->GetKey(), a->GetKey());
  EXPECT_NE(copy->GetValue(), a->GetValue());
  EXPECT_EQ(copy->GetKeyword(), static_cast<uint32_t>(KW_name));
  EXPECT_STREQ(copy->GetValue()->GetString(), "x");

  // Setting a value of the same kind keeps the node and takes the contents.
  ScriptNode* old = a->GetValue();
  auto* fresh = new ScriptStringNode("y");
  EXPECT_EQ(a->SetValue(fresh), old);
  EXPECT_STREQ(a->GetValue()->GetString(), "y");
  fresh->Release();
  // A node that cannot take it is replaced.
  auto* block = new ScriptBlockNode;
  auto* b = new ScriptAssignmentNode(KW_history, block);
  auto* number = new ScriptIntNode(9);
  EXPECT_EQ(b->SetValue(number), number);
  EXPECT_EQ(b->GetValue()->GetInt(), 9);

  auto* parent = new ScriptBlockNode;
  auto* child = new ScriptIntNode(1);
  parent->AddChild(child);
  ScriptNode* blockCopy = parent->Clone();
  EXPECT_TRUE(blockCopy->AsBlock()->ContainsChild(child));
  EXPECT_EQ(child->refCount, 2);

  ScriptIdNode* id = TypedId(4713, 8).ToScriptNode();
  ScriptNode* idCopy = id->Clone();
  EXPECT_EQ(idCopy->GetId(), TypedId(4713, 8));
  auto* target = new ScriptIdNode(kNullId);
  EXPECT_TRUE(target->Assign(id));
  EXPECT_EQ(target->GetId(), TypedId(4713, 8));
  EXPECT_EQ(target->GetKeyword(), static_cast<uint32_t>(KW_id));

  for (ScriptNode* n : {static_cast<ScriptNode*>(a), copy, static_cast<ScriptNode*>(b), static_cast<ScriptNode*>(parent),
                        blockCopy, static_cast<ScriptNode*>(id), idCopy, static_cast<ScriptNode*>(target)})
    n->Release();
}

TEST_F(ScriptNodeTest, WriteReadWriteIsByteIdentical) {
  auto* root = new ScriptBlockNode;
  root->AddChild(new ScriptAssignmentNode(KW_name, new ScriptStringNode("The Great War")));
  root->AddChild(new ScriptAssignmentNode(KW_speed, new ScriptFloatNode(1.25f)));
  root->AddChild(new ScriptAssignmentNode(KW_locked, new ScriptBoolNode(true)));
  auto* provinces = new ScriptBlockNode;
  for (int p : {12, 7, 2607, 0}) provinces->AddChild(new ScriptIntNode(p));
  root->AddChild(new ScriptAssignmentNode(KW_provinces, provinces));
  auto* nested = Assignments(5);
  nested->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode("GER"), Assignments(4)));
  root->AddChild(new ScriptAssignmentNode(KW_history, nested));
  root->AddChild(new ScriptAssignmentNode(KW_id, new ScriptBlockNode));

  const std::string first = Written(root);
  ScriptBlockNode* again = ReadBack();
  EXPECT_EQ(Written(again), first);
  root->Release();
  again->Release();
}

TEST_F(ScriptNodeTest, HostileNamesCannotBreakTheFile) {
  const char* hostile[] = {"say \"hi\" } = {", "two words", "a=b", "#comment", "x\"", "", "\xA4IF x", "{", "ok"};
  auto* root = new ScriptBlockNode;
  for (const char* name : hostile) {
    root->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode(name), new ScriptStringNode(name)));
    root->AddChild(new ScriptAssignmentNode(KW_tag, new ScriptIntNode(1)));
  }
  const std::string first = Written(root);
  ScriptBlockNode* back = ReadBack();
  ASSERT_EQ(back->GetChildCount(), root->GetChildCount());
  int i = 0;
  for (auto it = back->children.Begin(); it.IsValid(); ++i) {
    ScriptNode* a = it.Next().Get();
    ASSERT_TRUE(a->IsAssignment());
    if (i % 2 == 1) {
      EXPECT_EQ(a->GetKeyword(), static_cast<uint32_t>(KW_tag));
      EXPECT_EQ(a->GetValue()->GetInt(), 1);
      continue;
    }
    std::string expected = hostile[i / 2];
    for (auto& c : expected)
      if (c == '"') c = '\'';
    EXPECT_STREQ(a->GetValue()->GetString(), expected.c_str());
    EXPECT_EQ(a->GetName() ? std::string(a->GetName()) : std::string(), expected);
  }
  EXPECT_EQ(Written(back), first);
  root->Release();
  back->Release();
}

TEST_F(ScriptNodeTest, PointAndIdScriptForms) {
  GamePoint p{10, -20};
  ScriptBlockNode* node = p.ToScriptNode();
  EXPECT_EQ(Written(node), "{ x = 10 y = -20 } ");
  node->Release();
}

}  // namespace
