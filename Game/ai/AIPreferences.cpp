#include "ai/AIPreferences.h"

#include <cstdlib>
#include <cstring>

#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// Keyword ids lie in 11..1241 apart from the token classes in between.
bool IsKeyword(uint32_t id) { return id >= 11 && id <= 1241 && (id < TOK_NUMBER || id > TOK_BLANK); }

ScriptNode* ReadValue(ScriptReader& reader, const Token& value, int depth);

// The rest of a nested block as nodes, keeping its entries and plain values in order.
ScriptBlockNode* ReadBlock(ScriptReader& reader, int depth) {
  auto* block = new ScriptBlockNode;
  ScriptFile* file = reader.file;
  for (;;) {
    const Token& next = file->Peek();
    if (next.id == TOK_CLOSE_BRACE) {
      file->Next();
      return block;
    }
    if (next.id == TOK_END || !file->Next()) return block;
    Token first;
    file->CopyCurrent(first);
    if (file->Peek().id == TOK_EQUALS) {
      file->Next();
      if (!file->Next()) return block;
      Token value;
      file->CopyCurrent(value);
      ScriptNode* key = IsKeyword(first.id) ? new ScriptKeywordNode(first.id)
                                                          : new ScriptKeywordNode(first.text);
      block->AddChild(new ScriptAssignmentNode(key, ReadValue(reader, value, depth + 1)));
    } else if (first.id != TOK_COMMA) {
      block->AddChild(ReadValue(reader, first, depth + 1));
    }
  }
}

ScriptNode* ReadValue(ScriptReader& reader, const Token& value, int depth) {
  switch (value.id) {
    case TOK_OPEN_BRACE:
      // Deep nesting is no preference file: the rest is read flat rather than recursing on.
      return depth < 64 ? ReadBlock(reader, depth) : new ScriptBlockNode;
    case TOK_NUMBER:
      if (!std::strchr(value.text, '.')) return new ScriptIntNode(std::atoi(value.text));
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
