#include "core/ScriptBlockStream.h"

#include <cstring>
#include <string>

#include "core/KeywordTable.h"
#include "core/ScriptFile.h"
#include "core/Token.h"

void ScriptChildSink::AddChildrenOf(ScriptBlockNode* block) {
  if (!block) return;
  block->AddRef();
  for (auto it = block->children.Begin(); it.IsValid();) AddChild(it.Next().Get());
  block->Release();
}

void ScriptChildSink::AddInt(uint32_t key, int32_t value) {
  AddChild(new ScriptAssignmentNode(key, new ScriptIntNode(value)));
}

void ScriptChildSink::AddFloat(uint32_t key, float value) {
  AddChild(new ScriptAssignmentNode(key, new ScriptFloatNode(value)));
}

void ScriptChildSink::AddWord(uint32_t key, uint32_t word) {
  AddChild(new ScriptAssignmentNode(key, new ScriptKeywordNode(word)));
}

void ScriptChildSink::AddString(uint32_t key, const char* text) {
  AddChild(new ScriptAssignmentNode(key, new ScriptStringNode(text)));
}

void ScriptChildSink::AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context) {
  AddChild(new ScriptAssignmentNode(key, BlockOf([&](ScriptChildSink& sink) { write(context, sink); })));
}

ScriptBlockStream::ScriptBlockStream(ScriptFileRef& file, int indent) : file_(file), indent_(indent) {
  PutId(TOK_OPEN_BRACE);
  // Deeper blocks never write lines.
  if (!BlockWritesLines(indent_, 4, false)) Decide(false);
}

ScriptBlockStream::~ScriptBlockStream() {
  for (size_t i = 0; i < held_; ++i)
    if (first_[i]) first_[i]->Release();
}

void ScriptBlockStream::Put(const char* text, size_t length) {
  if (result_ != 0) return;
  result_ = file_.file && file_.file->file ? file_.file->Put(text, length) : -2;
}

void ScriptBlockStream::PutId(uint32_t id) {
  const std::string& text = ScriptIdText(id);
  Put(text.data(), text.size());
}

void ScriptBlockStream::WriteChild(ScriptNode* node) {
  if (node && result_ == 0) result_ = node->Write(file_, indent_ + 1);
  if (lines_) Put(lineStart_, lineLength_);
}

void ScriptBlockStream::Decide(bool lines) {
  decided_ = true;
  lines_ = lines;
  if (lines_) {
    lineLength_ = file_.file ? FormatLineStart(file_.file->crlf, indent_ + 1, lineStart_) : 0;
    Put(lineStart_, lineLength_);
  }
  for (size_t i = 0; i < held_; ++i) {
    WriteChild(first_[i]);
    if (first_[i]) first_[i]->Release();
  }
  held_ = 0;
}

void ScriptBlockStream::AddChild(ScriptNode* node) {
  if (node) node->AddRef();
  if (!decided_) {
    // A first child that is a value keeps the block on one line.
    if (held_ == 0 && node && node->IsValue()) {
      Decide(false);
    } else if (held_ < 3) {
      first_[held_++] = node;
      return;
    } else {
      Decide(true);
    }
  }
  WriteChild(node);
  if (node) node->Release();
}

bool ScriptBlockStream::Direct(uint32_t key, char* room, size_t* length) {
  // Until the block's form is known its children are held as nodes; a key beyond the
  // keyword table is written the node's way.
  if (!decided_ || key >= kKeywordIdCount || key == TOK_LINE_END) return false;
  const std::string& text = ScriptIdEqualsText(key);
  std::memcpy(room, text.data(), text.size());
  *length = text.size();
  return true;
}

void ScriptBlockStream::PutAssignment(char* room, size_t length) {
  if (lines_) {
    std::memcpy(room + length, lineStart_, lineLength_);
    length += lineLength_;
  }
  Put(room, length);
}

void ScriptBlockStream::AddInt(uint32_t key, int32_t value) {
  char room[3 * kScriptWordSize];
  size_t length;
  if (!Direct(key, room, &length)) return ScriptChildSink::AddInt(key, value);
  PutAssignment(room, length + FormatIntWord(value, room + length));
}

void ScriptBlockStream::AddFloat(uint32_t key, float value) {
  char room[3 * kScriptWordSize];
  size_t length;
  if (!Direct(key, room, &length)) return ScriptChildSink::AddFloat(key, value);
  PutAssignment(room, length + FormatFloatWord(value, room + length));
}

void ScriptBlockStream::AddWord(uint32_t key, uint32_t word) {
  char room[3 * kScriptWordSize];
  size_t length;
  // Only words whose text is the keyword table's own (ScriptKeywordNode writes others its way).
  if (word == 0 || word >= kKeywordIdCount || word == TOK_LINE_END || !Direct(key, room, &length))
    return ScriptChildSink::AddWord(key, word);
  const std::string& text = ScriptIdText(word);
  std::memcpy(room + length, text.data(), text.size());
  PutAssignment(room, length + text.size());
}

void ScriptBlockStream::AddString(uint32_t key, const char* text) {
  char room[3 * kScriptWordSize];
  size_t length;
  if (!Direct(key, room, &length)) return ScriptChildSink::AddString(key, text);
  if (!text) text = "";
  PutAssignment(room, length + FormatQuotedWord(text, std::strlen(text), room + length));
}

void ScriptBlockStream::AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context) {
  char room[3 * kScriptWordSize];
  size_t length;
  if (!Direct(key, room, &length)) return ScriptChildSink::AddBlockOf(key, write, context);
  Put(room, length);
  if (result_ != 0) return;
  ScriptBlockStream block(file_, indent_ + 1);
  write(context, block);
  result_ = block.Close();
  if (lines_) Put(lineStart_, lineLength_);
}

int32_t ScriptBlockStream::Close() {
  if (closed_) return result_;
  closed_ = true;
  if (!decided_) Decide(false);
  PutId(TOK_CLOSE_BRACE);
  return result_;
}
