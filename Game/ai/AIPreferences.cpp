#include "ai/AIPreferences.h"

#include <cstring>

#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// Keyword ids lie in 11..1241 apart from the token classes in between.
bool IsKeyword(uint32_t id) { return id >= 11 && id <= 1241 && (id < TOK_NUMBER || id > TOK_BLANK); }

// Whether a number token has a decimal point (numbers are a few characters: no call).
bool HasPoint(const char* text) {
  for (; *text; ++text)
    if (*text == '.') return true;
  return false;
}

// A value as the text its nodes would write, read straight from the tokens: a block's
// entries and plain values in order (commas dropped), whole numbers as ScriptIntNode,
// numbers with a point as ScriptFloatNode, names as ScriptStringNode, keywords as
// ScriptKeywordNode. No tree is built: a preference block is thousands of values.
class ValueText {
 public:
  ValueText(ScriptFile* file, ScriptPackedText& out) : file_(file), out_(out) {}

  // The node kind of the value a token starts.
  static uint32_t KindOf(const Token& value) {
    switch (value.id) {
      case TOK_OPEN_BRACE: return SNK_BLOCK;
      case TOK_NUMBER: return HasPoint(value.text) ? SNK_FLOAT : SNK_INT;
      default: return IsKeyword(value.id) ? SNK_KEYWORD : SNK_STRING;
    }
  }

  void Value(const Token& value, int depth) {
    switch (value.id) {
      case TOK_OPEN_BRACE:
        out_.OpenBlock();
        // Deep nesting is no preference file: the rest is read flat rather than recursing on.
        if (depth < 64)
          Block(depth);
        else
          out_.CloseBlock();
        return;
      case TOK_NUMBER:
        if (!HasPoint(value.text))
          out_.IntText(value.text);
        else
          out_.FloatText(value.text);
        return;
      default:
        if (IsKeyword(value.id))
          out_.Keyword(value.id);
        else
          out_.String(value.text, std::strlen(value.text));
    }
  }

 private:
  // One entry of a block: key = value, or a plain value (commas are dropped). `first` is
  // the entry's first token, already taken.
  void Entry(const Token& first, int depth) {
    if (file_->Peek().id == TOK_EQUALS) {
      file_->Next();
      if (!file_->Next()) return;
      out_.BeginChild(false);
      if (IsKeyword(first.id))
        out_.Keyword(first.id);
      else
        out_.Name(first.text);
      out_.Equals();
      Value(file_->current, depth + 1);
      out_.EndChild();
    } else if (first.id != TOK_COMMA) {
      out_.BeginChild(!IsKeyword(first.id));
      Value(first, depth + 1);
      out_.EndChild();
    }
  }

  // The rest of a nested block after its opening brace, up to and including its closing
  // one (or the end of input). Leading whole numbers take the short way.
  void Block(int depth) {
    Token first;
    for (;;) {
      const uint32_t id = file_->Peek().id;
      if (id == TOK_CLOSE_BRACE) {
        file_->Next();
        out_.CloseBlock();
        return;
      }
      if (id != TOK_COMMA && (id != TOK_NUMBER || HasPoint(file_->current.text))) break;
      file_->Next();
      file_->CopyCurrent(first);
      if (file_->Peek().id == TOK_EQUALS) {
        Entry(first, depth);  // a key
        break;
      }
      if (id == TOK_NUMBER) {
        out_.BeginChild(true);
        out_.IntText(first.text);
        out_.EndChild();
      }
    }
    for (;;) {
      const Token& next = file_->Peek();
      if (next.id == TOK_CLOSE_BRACE) {
        file_->Next();
        break;
      }
      if (next.id == TOK_END || !file_->Next()) break;
      file_->CopyCurrent(first);
      Entry(first, depth);
    }
    out_.CloseBlock();
  }

  ScriptFile* file_;
  ScriptPackedText& out_;
};

}  // namespace

AIPreferences::AIPreferences() : byKeyword_(kKeywordSlots, -1) {}

AIPreferences::~AIPreferences() {
  for (Entry& e : entries_) e.value->Release();
}

int32_t AIPreferences::Read(ScriptReader& reader) {
  ScriptPackedText text;
  for (;;) {
    int32_t r = reader.ReadAssignment();
    if (r != 1) {
      if (int32_t end = reader.EndOfBlock(r); end != 1) return end;
      continue;
    }
    const uint32_t keyword = reader.key.id;
    ValueText(reader.file, text).Value(reader.value, 0);
    ScriptPackedNode* value = text.Take(ValueText::KindOf(reader.value));
    value->AddRef();
    const int32_t existing = IsKeyword(keyword) ? byKeyword_[keyword] : -1;
    if (existing >= 0) {
      entries_[existing].value->Release();
      entries_[existing].value = value;
    } else {
      if (IsKeyword(keyword)) byKeyword_[keyword] = static_cast<int32_t>(entries_.size());
      entries_.push_back(IsKeyword(keyword) ? Entry{keyword, {}, value} : Entry{0, reader.key.text, value});
    }
  }
}

ScriptBlockNode* AIPreferences::Write() const {
  auto* block = new ScriptBlockNode;
  for (const Entry& e : entries_)
    block->AddChild(e.keyword ? new ScriptAssignmentNode(e.keyword, e.value)
                              : new ScriptAssignmentNode(new ScriptKeywordNode(e.keyText.c_str()), e.value));
  return block;
}
