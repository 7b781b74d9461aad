#include "country/KeptPrefsEntries.h"

#include <cstdlib>
#include <cstring>

#include "core/KeywordIds.h"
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
    // A block that starts with plain assignments has no leading numbers.
    if (!TakePlainAssignments() && LeadingValues(depth)) return;
    for (;;) {
      TakePlainAssignments();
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

  // The entries of a block up to its first that is neither a whole number nor a comma;
  // true when the block ended there (closed).
  bool LeadingValues(int depth) {
    for (;;) {
      const uint32_t id = file_->Peek().id;
      if (id == TOK_CLOSE_BRACE) {
        file_->Next();
        out_.CloseBlock();
        return true;
      }
      if (id == TOK_NUMBER) {
        // Written at once; taken back when it turns out to be a key.
        const size_t mark = out_.Length();
        out_.BeginChild(true);
        if (out_.ShortIntToken(file_->current.text)) {
          file_->Next();
          // The numbers after it as they stand in the file: it is no key either then.
          if (TakeWholeNumbers()) {
            out_.EndChild();
            continue;
          }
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
    return false;
  }

  // Assignments in the written form, copied as they stand (the key's own spelling must be
  // how it is written): true when there were any.
  bool TakePlainAssignments() {
    bool taken = false;
    for (;;) {
      const char* text;
      size_t keyLength;
      uint32_t keyId;
      const size_t n = file_->PeekPlainAssignment(&text, &keyLength, &keyId);
      if (n == 0) return taken;
      if (IsKeyword(keyId)) {
        const std::string& written = ScriptIdEqualsText(keyId);
        if (written.size() != keyLength + 3 || std::memcmp(written.data(), text, keyLength + 3) != 0) return taken;
      }
      out_.BeginChild(false);
      std::memcpy(out_.Room(n), text, n);
      out_.Commit(n);
      out_.EndChild();
      file_->Skip(n);
      taken = true;
    }
  }

  // A run of whole numbers in the written form, copied as they stand: true when there
  // was one. Only a block that keeps no line breaks takes them.
  bool TakeWholeNumbers() {
    if (!out_.KeepsNoBreaks()) return false;
    bool taken = false;
    for (;;) {
      constexpr size_t kPiece = 4096;
      uint32_t count = 0;
      const size_t length = file_->TakeWholeNumbers(out_.Room(kPiece), kPiece, &count);
      if (count == 0) return taken;
      out_.Values(length, count);
      taken = true;
    }
  }

  ScriptFile* file_;
  ScriptPackedText& out_;
  Token first_;
};

// A value read back from its packed text: a word, or a block of items, each a word or a
// block with an optional key.
struct PackedValue {
  std::string word;
  bool block = false;
  struct Item;
  std::vector<Item> items;
};
struct PackedValue::Item {
  std::string key;  // empty for a plain value
  PackedValue value;
};

class PackedParser {
 public:
  explicit PackedParser(std::string_view text) : text_(text) {}

  PackedValue Value(int depth = 0) {
    PackedValue v;
    const std::string word = Word();
    if (word == "{") {
      v.block = true;
      if (depth > 16) return v;
      for (;;) {
        const std::string first = Peek();
        if (first.empty()) return v;
        if (first == "}") {
          Word();
          return v;
        }
        PackedValue::Item item;
        if (first != "{") {
          const size_t mark = pos_;
          Word();
          if (Peek() == "=") {
            Word();
            item.key = first;
            item.value = Value(depth + 1);
            v.items.push_back(std::move(item));
            continue;
          }
          pos_ = mark;
        }
        item.value = Value(depth + 1);
        v.items.push_back(std::move(item));
      }
    }
    v.word = word;
    return v;
  }

 private:
  std::string Peek() {
    const size_t mark = pos_;
    std::string w = Word();
    pos_ = mark;
    return w;
  }
  std::string Word() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
    if (pos_ >= text_.size()) return {};
    const size_t start = pos_;
    if (text_[pos_] == '"') {
      const size_t end = text_.find('"', pos_ + 1);
      pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      return std::string(text_.substr(start + 1, pos_ - start - 2));
    }
    if (text_[pos_] == '{' || text_[pos_] == '}' || text_[pos_] == '=') return std::string(1, text_[pos_++]);
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ' && text_[pos_] != '{' &&
           text_[pos_] != '}' && text_[pos_] != '=')
      ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

KeptPrefsEntries::KeptPrefsEntries() : byKeyword_(kKeywordSlots, -1) {}

KeptPrefsEntries::~KeptPrefsEntries() {
  for (Entry& e : entries_) e.value->Release();
}

void KeptPrefsEntries::ReadEntry(ScriptReader& reader) {
  // One builder for all countries: their texts share its memory chunks.
  thread_local ScriptPackedText text;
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
}

int32_t KeptPrefsEntries::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&] { ReadEntry(reader); });
}

ScriptBlockNode* KeptPrefsEntries::Write() const {
  auto* block = new ScriptBlockNode;
  for (const Entry& e : entries_)
    block->AddChild(e.keyword ? new ScriptAssignmentNode(e.keyword, e.value)
                              : new ScriptAssignmentNode(new ScriptKeywordNode(e.keyText.c_str()), e.value));
  return block;
}

ScriptNode* KeptPrefsEntries::Value(uint32_t keyword) const {
  if (!IsKeyword(keyword) || byKeyword_[keyword] < 0) return nullptr;
  return entries_[byKeyword_[keyword]].value;
}

std::vector<std::pair<std::string, float>> KeptPrefsEntries::Numbers(uint32_t keyword) const {
  std::vector<std::pair<std::string, float>> numbers;
  if (!IsKeyword(keyword) || byKeyword_[keyword] < 0) return numbers;
  for (const PackedValue::Item& item : PackedParser(entries_[byKeyword_[keyword]].value->GetText()).Value().items)
    if (!item.key.empty() && !item.value.block)
      numbers.emplace_back(item.key, static_cast<float>(std::strtod(item.value.word.c_str(), nullptr)));
  return numbers;
}
