#include "ai/AIPreferences.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// Keyword ids lie in 11..1241 apart from the token classes in between.
bool IsKeyword(uint32_t id) { return id >= 11 && id <= 1241 && (id < TOK_NUMBER || id > TOK_BLANK); }

ScriptNode* ReadValue(ScriptReader& reader, const Token& value, int depth);

// Whether a number token has a decimal point (numbers are a few characters: no call).
bool HasPoint(const char* text) {
  for (; *text; ++text)
    if (*text == '.') return true;
  return false;
}

// One entry of a block: key = value, or a plain value (commas are dropped). `first` is
// the entry's first token, already taken.
void ReadEntry(ScriptReader& reader, ScriptBlockNode* block, const Token& first, int depth) {
  ScriptFile* file = reader.file;
  if (file->Peek().id == TOK_EQUALS) {
    file->Next();
    if (!file->Next()) return;
    Token value;
    file->CopyCurrent(value);
    ScriptNode* read = ReadValue(reader, value, depth + 1);
    block->AddChild(IsKeyword(first.id) ? new ScriptAssignmentNode(first.id, read)
                                        : new ScriptAssignmentNode(new ScriptKeywordNode(first.text), read));
  } else if (first.id != TOK_COMMA) {
    block->AddChild(ReadValue(reader, first, depth + 1));
  }
}

// The rest of a nested block as nodes, keeping its entries and plain values in order. A
// block of whole numbers only is kept packed; one that turns out to hold anything else
// is unpacked into nodes where it does.
ScriptNode* ReadBlock(ScriptReader& reader, int depth) {
  ScriptFile* file = reader.file;
  std::vector<int32_t> numbers;
  Token first;
  bool pending = false;
  for (;;) {
    const uint32_t id = file->Peek().id;
    if (id == TOK_CLOSE_BRACE) {
      file->Next();
      return new ScriptIntListNode(std::move(numbers));
    }
    if (id != TOK_COMMA && (id != TOK_NUMBER || HasPoint(file->current.text))) break;
    file->Next();
    file->CopyCurrent(first);
    if (file->Peek().id == TOK_EQUALS) {
      pending = true;  // a key
      break;
    }
    if (id == TOK_NUMBER) numbers.push_back(TextToInt(first.text));
  }
  auto* block = new ScriptBlockNode;
  for (int32_t n : numbers) block->AddChild(new ScriptIntNode(n));
  if (pending) ReadEntry(reader, block, first, depth);
  for (;;) {
    const Token& next = file->Peek();
    if (next.id == TOK_CLOSE_BRACE) {
      file->Next();
      return block;
    }
    if (next.id == TOK_END || !file->Next()) return block;
    file->CopyCurrent(first);
    ReadEntry(reader, block, first, depth);
  }
}

ScriptNode* ReadValue(ScriptReader& reader, const Token& value, int depth) {
  switch (value.id) {
    case TOK_OPEN_BRACE:
      // Deep nesting is no preference file: the rest is read flat rather than recursing on.
      return depth < 64 ? ReadBlock(reader, depth) : new ScriptBlockNode;
    case TOK_NUMBER:
      if (!HasPoint(value.text)) return new ScriptIntNode(TextToInt(value.text));
      return new ScriptFloatNode(static_cast<float>(std::atof(value.text)));
    case TOK_NAME:
      return new ScriptStringNode(value.text);
    default:
      if (IsKeyword(value.id)) return new ScriptKeywordNode(value.id);
      return new ScriptStringNode(value.text);
  }
}

}  // namespace

AIPreferences::AIPreferences() : entries_(new ScriptBlockNode), byKeyword_(kKeywordSlots, nullptr) {
  entries_->AddRef();
}

AIPreferences::~AIPreferences() { entries_->Release(); }

int32_t AIPreferences::GetEntryCount() const { return entries_->GetChildCount(); }

int32_t AIPreferences::Read(ScriptReader& reader) {
  for (;;) {
    int32_t r = reader.ReadAssignment();
    if (r != 1) {
      if (int32_t end = reader.EndOfBlock(r); end != 1) return end;
      continue;
    }
    const uint32_t keyword = reader.key.id;
    ScriptNode* value = ReadValue(reader, reader.value, 0);
    ScriptAssignmentNode* existing = IsKeyword(keyword) ? byKeyword_[keyword] : nullptr;
    if (existing) {
      existing->value->Release();
      value->AddRef();
      existing->value = value;
    } else {
      ScriptNode* key = IsKeyword(keyword) ? new ScriptKeywordNode(keyword)
                                                         : new ScriptKeywordNode(reader.key.text);
      auto* entry = new ScriptAssignmentNode(key, value);
      entries_->AddChild(entry);
      if (IsKeyword(keyword)) byKeyword_[keyword] = entry;
    }
  }
}

ScriptBlockNode* AIPreferences::Write() const { return static_cast<ScriptBlockNode*>(entries_->Clone()); }
