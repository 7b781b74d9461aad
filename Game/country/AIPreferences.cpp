#include "country/AIPreferences.h"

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

  // `text`, a token's, is read only for numbers, names and other texts: a keyword needs none.
  void Value(uint32_t id, const char* text, int depth) {
    switch (id) {
      case TOK_OPEN_BRACE:
        out_.OpenBlock();
        // Deep nesting is no preference file: the rest is read flat rather than recursing on.
        if (depth < 64)
          Block(depth);
        else
          out_.CloseBlock();
        return;
      case TOK_NUMBER:
        out_.NumberToken(text);
        return;
      default:
        if (IsKeyword(id))
          out_.Keyword(id);
        else
          out_.StringToken(text);
    }
  }

 private:
  // One entry of a block: key = value, or a plain value (commas are dropped). The entry's
  // first token is taken already; its text is needed only when it is no keyword.
  void Entry(uint32_t firstId, const char* firstText, int depth) {
    if (file_->Peek().id == TOK_EQUALS) {
      file_->Next();
      if (!file_->Next()) return;
      out_.BeginChild(false);
      if (IsKeyword(firstId)) {
        out_.KeywordEquals(firstId);
      } else {
        out_.NameToken(firstText);
        out_.Equals();
      }
      Value(file_->current.id, file_->current.text, depth + 1);
      out_.EndChild();
    } else if (firstId != TOK_COMMA) {
      out_.BeginChild(!IsKeyword(firstId));
      Value(firstId, firstText, depth + 1);
      out_.EndChild();
    }
  }

  // The next token, taken, as the first of an entry. The token text is copied only when
  // the entry needs it once the next token is looked at (the copy right after the scan is
  // slow, the scanner's stores not yet done).
  void NextEntry(int depth) {
    const uint32_t id = file_->current.id;
    if (IsKeyword(id)) return Entry(id, nullptr, depth);
    file_->CopyCurrent(first_);
    Entry(first_.id, first_.text, depth);
  }

  // The rest of a nested block after its opening brace, up to and including its closing
  // one (or the end of input). Leading whole numbers take the short way.
  void Block(int depth) {
    for (;;) {
      const uint32_t id = file_->Peek().id;
      if (id == TOK_CLOSE_BRACE) {
        file_->Next();
        out_.CloseBlock();
        return;
      }
      if (id == TOK_NUMBER) {
        // Written at once; taken back when it turns out to be a key.
        const size_t mark = out_.Length();
        out_.BeginChild(true);
        if (out_.ShortIntToken(file_->current.text)) {
          file_->Next();
          if (file_->Peek().id == TOK_EQUALS) {
            const std::string_view key = out_.TextSince(mark);
            first_.id = TOK_NUMBER;
            std::memcpy(first_.text, key.data(), key.size() - 1);
            first_.text[key.size() - 1] = '\0';
            out_.TakeBack(mark);
            Entry(first_.id, first_.text, depth);
            break;
          }
          out_.EndChild();
          continue;
        }
      }
      if (id != TOK_COMMA && (id != TOK_NUMBER || HasPoint(file_->current.text))) break;
      file_->Next();
      file_->CopyCurrent(first_);
      if (file_->Peek().id == TOK_EQUALS) {
        Entry(first_.id, first_.text, depth);  // a key
        break;
      }
      if (id == TOK_NUMBER) {
        out_.BeginChild(true);
        out_.IntText(first_.text);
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
      NextEntry(depth);
    }
    out_.CloseBlock();
  }

  ScriptFile* file_;
  ScriptPackedText& out_;
  Token first_;
};

}  // namespace

AIPreferences::AIPreferences() : byKeyword_(kKeywordSlots, -1) {}

AIPreferences::~AIPreferences() {
  for (Entry& e : entries_) e.value->Release();
}

int32_t AIPreferences::Read(ScriptReader& reader) {
  // One builder for all countries: their texts share its memory chunks.
  thread_local ScriptPackedText text;
  return reader.ReadBlock(CutBlock::Fail, [&] {
    const uint32_t keyword = reader.key.id;
    ValueText(reader.file, text).Value(reader.value.id, reader.value.text, 0);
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
  });
}

ScriptBlockNode* AIPreferences::Write() const {
  auto* block = new ScriptBlockNode;
  for (const Entry& e : entries_)
    block->AddChild(e.keyword ? new ScriptAssignmentNode(e.keyword, e.value)
                              : new ScriptAssignmentNode(new ScriptKeywordNode(e.keyText.c_str()), e.value));
  return block;
}
