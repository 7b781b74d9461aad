#include "country/KeptPrefsEntries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

bool IsKeyword(uint32_t id) { return id >= 11 && id <= 1241 && (id < TOK_NUMBER || id > TOK_BLANK); }

// The preferences as a tree of nodes, read by the rules the packed text follows: what
// writing must give back. Key read again replaces the value in place.
class NodeReader {
 public:
  explicit NodeReader(ScriptFile* f) : file(f) {}

  ScriptBlockNode* ReadAll(ScriptReader& reader) {
    auto* entries = new ScriptBlockNode;
    std::vector<ScriptAssignmentNode*> byKeyword(1242, nullptr);
    for (;;) {
      const int32_t r = reader.ReadAssignment();
      if (r != 1) {
        if (reader.EndOfBlock(r) != 1) return entries;
        continue;
      }
      ScriptNode* value = Value(reader.value, 0);
      const uint32_t k = reader.key.id;
      if (IsKeyword(k) && byKeyword[k]) {
        byKeyword[k]->value->Release();
        value->AddRef();
        byKeyword[k]->value = value;
        continue;
      }
      auto* entry = IsKeyword(k) ? new ScriptAssignmentNode(k, value)
                                 : new ScriptAssignmentNode(new ScriptKeywordNode(reader.key.text), value);
      entries->AddChild(entry);
      if (IsKeyword(k)) byKeyword[k] = entry;
    }
  }

 private:
  ScriptNode* Value(const Token& t, int depth) {
    switch (t.id) {
      case TOK_OPEN_BRACE: return depth < 64 ? Block(depth) : new ScriptBlockNode;
      case TOK_NUMBER:
        if (!std::strchr(t.text, '.')) return new ScriptIntNode(TextToInt(t.text));
        return new ScriptFloatNode(static_cast<float>(std::atof(t.text)));
      default:
        if (IsKeyword(t.id)) return new ScriptKeywordNode(t.id);
        return new ScriptStringNode(t.text);
    }
  }
  void Entry(ScriptBlockNode* block, const Token& first, int depth) {
    if (file->Peek().id == TOK_EQUALS) {
      file->Next();
      if (!file->Next()) return;
      const Token value = file->current;
      ScriptNode* key = IsKeyword(first.id) ? new ScriptKeywordNode(first.id) : new ScriptKeywordNode(first.text);
      block->AddChild(new ScriptAssignmentNode(key, Value(value, depth + 1)));
    } else if (first.id != TOK_COMMA) {
      block->AddChild(Value(first, depth + 1));
    }
  }
  ScriptNode* Block(int depth) {
    auto* block = new ScriptBlockNode;
    for (;;) {
      if (file->Peek().id == TOK_CLOSE_BRACE) {
        file->Next();
        return block;
      }
      if (file->Peek().id == TOK_END || !file->Next()) return block;
      const Token first = file->current;
      Entry(block, first, depth);
    }
  }

  ScriptFile* file;
};

class KeptPrefsEntriesTest : public qortest::DataDirTest {
 protected:
  // The preferences read from `text` (a whole file) and written back as the saved game does.
  std::string ReadAndWrite(const std::string& text, int indent = 0, bool crlf = false) {
    Put("prefs.txt", text);
    KeptPrefsEntries kept;
    {
      ScriptFile in("prefs.txt", "r");
      ScriptReader reader(&in);
      kept.Read(reader);
    }
    return WrittenAndReleased(kept.Write(), indent, crlf);
  }
  std::string NodeTreeWrite(const std::string& text, int indent, bool crlf) {
    Put("prefs.txt", text);
    ScriptBlockNode* tree;
    {
      ScriptFile in("prefs.txt", "r");
      ScriptReader reader(&in);
      tree = NodeReader(&in).ReadAll(reader);
    }
    return WrittenAndReleased(tree, indent, crlf);
  }
};

// Where two texts part, with a little of each around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "";
  const size_t from = i < 40 ? 0 : i - 40;
  return "at " + std::to_string(i) + ": \"" + a.substr(from, 80) + "\" vs \"" + b.substr(from, 80) + "\"";
}

// Blocks of whole numbers are kept packed; whatever else a block holds, from its start or
// after some numbers, reads and writes back as before.
TEST_F(KeptPrefsEntriesTest, NumberBlocksWriteBackAsRead) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"k = { 1 2 , 3 -4 }", "{ k = { 1 2 3 -4 } } "},
      {"k = { }", "{ k = { } } "},
      {"k = { 1 2 qzx }", "{ k = { 1 2 \"qzx\" } } "},
      {"k = { 1 2.5 3 }", "{ k = { 1 2.5000 3 } } "},
      {"k = { 1 007 = 4 }", "{ k = { 1 007 = 4 } } "},
      {"k = { 1 , = 5 }", "{ k = { 1 \",\" = 5 } } "},
      {"k = { 1 { 2 } 3 }", "{ k = { 1 { 2 } 3 } } "},
      {"k = { 1 2", "{ k = { 1 2 } } "},
      {"flags = { 1 2 } flags = { 3 }", "{ flags = { 3 } } "},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAndWrite(c.text), c.written) << c.text;
}

std::string Nested(int depth) {
  std::string text = "deep = ";
  for (int i = 0; i < depth; ++i) text += "{ a = 1 b = 2 c = 3 d = ";
  text += "7";
  for (int i = 0; i < depth; ++i) text += " }";
  return text;
}

// The packed values write what a tree of nodes read from the same text writes, at every
// indent, with either line end.
TEST_F(KeptPrefsEntriesTest, PackedValuesWriteAsTheirNodes) {
  const std::string cases[] = {
      "k = { a = 1 b = 2 c = 3 }",
      "k = { a = 1 b = 2 c = 3 d = 4 }",
      "k = { a = { b = { c = { d = 1 e = 2 f = 3 g = 4 } x = 1 y = 2 z = 3 } p = 1 q = 2 r = 3 } s = 1 t = 2 u = 3 }",
      "k = { a = { b = 1 c = 2 } d = { e = 1 f = 2 g = 3 h = 4 } }",
      "k = { 1 a = 2 b = 3 c = 4 d = 5 }",
      "k = { 1 2 a = 2 b = { x = 1 y = 2 z = 3 w = 4 } c = 4 d = 5 }",
      "k = { yes a = 1 b = 2 c = 3 } j = { \"s\" a = 1 b = 2 c = 3 }",
      "k = { yes no infantry } j = yes i = infantry",
      "name = \"Area 'x' 1\" other = { n = \"a b\" m = \"\" o = plain }",
      "w = { 0.07 -.5 007.25 1. 999.9999 1000.5 12345.678 0.00005 -0.0 1.2.3 . -. 1-2.5 99999999999.5 }",
      "n = { 007 -0 99999999999 2147483648 -2147483649 1-2 - 0 -12 123456789 1234567890 }",
      "myKey = 1 007 = 3 k = { 1 , = 5 } j = { , a = 1 , b = 2 , c = 3 , d = 4 , }",
      "l = { 1 2 , 3 } e = { } m = { 1 2.5 3 } o = { 1 { 2 } 3 }",
      "m = { 1 2 a = 3 b = 4 c = 5 d = 6 }",
      "n = { 5 = 4 a = 1 b = 2 c = 3 } o = { 1 -5 = 4 } p = { 12 = { 1 } 3 }",
      "k = 1 j = { a = 1 } k = { a = 1 b = 2 c = 3 d = { 1 2 } } j = 2 text = 1 text = 2",
      "k = { a = } b = 1 } j = { = 5 }",
      "pref0 = { build = { 1 2 3 } area0 = { id = 0 weight = 0.07 target = GER name = \"Area 0\" } "
      "area1 = { id = 17 weight = 0.14 target = GER name = \"Area 1\" } area2 = { id = 1 } area3 = { id = 2 } }",
      Nested(5),
      Nested(70),
      "k = { a = { b = 1 c = 2",
      "k = { a = 1 b = 2 c = 3 d = 4 e",
  };
  std::string all;
  for (const auto& c : cases) all += c + "\n";
  std::vector<std::string> inputs(std::begin(cases), std::end(cases));
  inputs.push_back(all);
  for (const auto& text : inputs)
    for (int indent = 0; indent <= 4; ++indent)
      for (bool crlf : {false, true}) {
        const std::string packed = ReadAndWrite(text, indent, crlf);
        const std::string nodes = NodeTreeWrite(text, indent, crlf);
        EXPECT_EQ(FirstDifference(packed, nodes), "") << text.substr(0, 200) << " at indent " << indent;
      }
}

// Long blocks of numbers in every form a file may give them, with keys, blanks, line ends,
// commas and comments among them, over several read buffers: the packed values write what
// a tree of nodes read from the same text writes.
TEST_F(KeptPrefsEntriesTest, LongNumberRunsWriteAsTheirNodes) {
  const char* const numbers[] = {"0", "7", "-12", "123456789", "-987654321", "1234567890", "9999999999", "-0", "007", "05",
                                 "00", "-", "2.5", "1-2", "12x", "-05"};
  const char* const between[] = {" ", " ", " ", " ", " ", " ", "  ", "\n", "\r\n", "\t", " , ", ",", " # c 1\n",
                                 " = ", " = { 3 } ", " name ", " \"q r\" ", " { 1 2 } "};
  uint32_t state = 12345;
  auto next = [&](uint32_t n) {
    state = state * 214013u + 2531011u;
    return (state >> 16) % n;
  };
  std::string text;
  for (int block = 0; text.size() < 300000; ++block) {
    text += "list" + std::to_string(block) + " = { ";
    const uint32_t items = 1 + next(400);
    for (uint32_t i = 0; i < items; ++i) {
      // Mostly plain whole numbers one blank apart, as a saved game has them.
      text += next(4) ? numbers[next(4)] : numbers[next(std::size(numbers))];
      text += next(5) ? " " : between[next(std::size(between))];
    }
    text += next(8) ? " }\n" : "}\n";
  }
  for (int indent : {0, 1, 3})
    for (bool crlf : {false, true})
      EXPECT_EQ(FirstDifference(ReadAndWrite(text, indent, crlf), NodeTreeWrite(text, indent, crlf)), "")
          << "at indent " << indent;
}

// Blocks of assignments in the written form and near it (keys in other spellings, keywords
// and names, numbers, texts and words of every length), nested, over several read buffers:
// the packed values write what a tree of nodes read from the same text writes.
TEST_F(KeptPrefsEntriesTest, LongAssignmentBlocksWriteAsTheirNodes) {
  const char* const keys[] = {"id", "ID", "Id", "weight", "target", "name", "area7", "_x", "a_b9", "zz",
                              "abcdefghijklmno", "abcdefghijklmnop", "x1y2z3", "007", "a-b", "w.1", "month",
                              "\"quoted key\""};
  const char* const values[] = {"0", "17", "-3", "123456789", "1234567890", "0.0700", "-0.5000", "12.5000",
                                "123.4567", "1234.5678", "0.5", "00.5000", "-0", "05", "1.23456", "-.5000",
                                "\"GER\"", "\"Area 12\"", "\"\"", "\"fifteen chars..\"", "\"sixteen chars...\"",
                                "\"a}b\"", "\"tab\there\"", "\"line\nfeed\"", "GER", "yes", "may", "x.y",
                                "{ 1 2 }", "{ a = 1 b = 2 c = 3 d = 4 }", "{ }"};
  const char* const between[] = {" ", " ", " ", " ", " ", " ", "  ", "\n", "\r\n    ", "\t", " , ", " # c\n"};
  uint32_t state = 777;
  auto next = [&](uint32_t n) {
    state = state * 214013u + 2531011u;
    return (state >> 16) % n;
  };
  std::string text;
  for (int block = 0; text.size() < 300000; ++block) {
    text += "pref" + std::to_string(block) + " = { ";
    const uint32_t areas = 1 + next(30);
    for (uint32_t a = 0; a < areas; ++a) {
      text += "area" + std::to_string(a) + " = { ";
      const uint32_t items = next(7);
      for (uint32_t i = 0; i < items; ++i) {
        // Mostly as the writer puts them.
        text += next(3) ? keys[next(6)] : keys[next(std::size(keys))];
        text += next(6) ? " = " : (next(2) ? "=" : " =  ");
        text += next(3) ? values[next(9)] : values[next(std::size(values))];
        text += next(6) ? " " : between[next(std::size(between))];
      }
      text += next(10) ? "} " : "}\n";
    }
    text += "}\n";
  }
  for (int indent : {0, 1, 2})
    for (bool crlf : {false, true})
      EXPECT_EQ(FirstDifference(ReadAndWrite(text, indent, crlf), NodeTreeWrite(text, indent, crlf)), "")
          << "at indent " << indent;
}

}  // namespace
