#include "core/ScriptBlockStream.h"

#include <cstring>
#include <memory>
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

void ScriptChildSink::AddId(uint32_t key, const TypedId& id) {
  AddChild(new ScriptAssignmentNode(key, new ScriptIdNode(id)));
}

void ScriptChildSink::AddInts(uint32_t key, const int32_t* values, size_t count) {
  // One packed node, written as the block of int nodes is.
  AddChild(new ScriptAssignmentNode(key, new ScriptIntListNode(std::vector<int32_t>(values, values + count))));
}

void ScriptChildSink::AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context) {
  AddChild(new ScriptAssignmentNode(key, BlockOf([&](ScriptChildSink& sink) { write(context, sink); })));
}

namespace {

// The key's text and the equals sign's, copied in one fixed-size move where short.
struct KeyEquals {
  char text[31];
  uint8_t length;  // 0: longer than text, taken from ScriptIdEqualsText
};

size_t PutKeyEquals(uint32_t key, char* out) {
  static const std::unique_ptr<KeyEquals[]> keys = [] {
    auto t = std::make_unique<KeyEquals[]>(kKeywordIdCount);
    for (uint32_t i = 0; i < kKeywordIdCount; ++i) {
      const std::string& text = ScriptIdEqualsText(i);
      if (text.size() > sizeof t[i].text) continue;
      std::memcpy(t[i].text, text.data(), text.size());
      t[i].length = static_cast<uint8_t>(text.size());
    }
    return t;
  }();
  const KeyEquals& k = keys[key];
  if (k.length != 0) {
    std::memcpy(out, k.text, sizeof k);
    return k.length;
  }
  const std::string& text = ScriptIdEqualsText(key);
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

}  // namespace

ScriptBlockStream::ScriptBlockStream(ScriptFileRef& file, int indent) : file_(file), indent_(indent) {
  PutId(TOK_OPEN_BRACE);
  // Deeper blocks never write lines.
  if (!BlockWritesLines(indent_, 4, false)) {
    Decide(false);
  } else if (result_ == 0) {
    file_->HoldOutput();
    holding_ = true;
    places_[0] = file_->OutputPlace();
  }
}

ScriptBlockStream::~ScriptBlockStream() {
  if (holding_ && file_.file) file_->ReleaseOutput();
}

void ScriptBlockStream::Put(const char* text, size_t length) {
  if (result_ != 0) return;
  result_ = file_.file && file_.file->file ? file_.file->Put(text, length) : -2;
}

void ScriptBlockStream::PutId(uint32_t id) {
  const std::string& text = ScriptIdText(id);
  Put(text.data(), text.size());
}

void ScriptBlockStream::Decide(bool lines) {
  decided_ = true;
  lines_ = lines;
  if (lines_) lineLength_ = file_.file ? FormatLineStart(file_.file->crlf, indent_ + 1, lineStart_) : 0;
  if (holding_) {
    // The line starts go after the brace and after each child written.
    if (lines_ && result_ == 0) result_ = file_->InsertAt(places_, held_ + 1, lineStart_, lineLength_);
    file_->ReleaseOutput();
    holding_ = false;
  } else if (lines_) {
    Put(lineStart_, lineLength_);
  }
}

void ScriptBlockStream::EndChild() {
  if (!decided_) {
    ++held_;
    if (holding_) places_[held_] = file_->OutputPlace();
  } else if (lines_) {
    Put(lineStart_, lineLength_);
  }
}

void ScriptBlockStream::AddChild(ScriptNode* node) {
  if (node) node->AddRef();
  // A first child that is a value keeps the block on one line.
  if (!decided_ && held_ == 0 && node && node->IsValue()) Decide(false);
  BeginChild();
  if (node && result_ == 0) result_ = node->Write(file_, indent_ + 1);
  EndChild();
  if (node) node->Release();
}

char* ScriptBlockStream::KeyRoom(uint32_t key, size_t* length) {
  // A key beyond the keyword table is written the node's way.
  if (key >= kKeywordIdCount || key == TOK_LINE_END) return nullptr;
  BeginChild();
  char* room = file_.file && file_.file->file ? file_->Room(3 * kScriptWordSize) : nullptr;
  if (!room) {
    result_ = -2;
    return nullptr;
  }
  *length = PutKeyEquals(key, room);
  return room;
}

void ScriptBlockStream::CommitAssignment(char* room, size_t length) {
  if (decided_) {
    if (lines_) {
      // lineStart_ has room for a fixed-size move.
      if (lineLength_ <= kScriptIdTextRoom)
        std::memcpy(room + length, lineStart_, kScriptIdTextRoom);
      else
        std::memcpy(room + length, lineStart_, lineLength_);
      length += lineLength_;
    }
    file_->Commit(length);
  } else {
    file_->Commit(length);
    EndChild();
  }
}

void ScriptBlockStream::AddInt(uint32_t key, int32_t value) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddInt(key, value);
  CommitAssignment(room, length + FormatIntWord(value, room + length));
}

void ScriptBlockStream::AddFloat(uint32_t key, float value) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddFloat(key, value);
  CommitAssignment(room, length + FormatFloatWord(value, room + length));
}

void ScriptBlockStream::AddWord(uint32_t key, uint32_t word) {
  if (result_ != 0) return;
  size_t length;
  char* room;
  // Only words whose text is the keyword table's own (ScriptKeywordNode writes others its way).
  if (word == 0 || word >= kKeywordIdCount || word == TOK_LINE_END || !(room = KeyRoom(key, &length)))
    return ScriptChildSink::AddWord(key, word);
  const std::string& text = ScriptIdText(word);
  std::memcpy(room + length, text.data(), text.size());
  CommitAssignment(room, length + text.size());
}

void ScriptBlockStream::AddString(uint32_t key, const char* text) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddString(key, text);
  if (!text) text = "";
  CommitAssignment(room, length + FormatQuotedWord(text, std::strlen(text), room + length));
}

void ScriptBlockStream::AddId(uint32_t key, const TypedId& id) {
  if (result_ != 0) return;
  size_t length;
  char* room;
  // A country is written by its tag, the node's way.
  if (id.type == 3 || !(room = KeyRoom(key, &length))) return ScriptChildSink::AddId(key, id);
  static_assert(3 * kScriptWordSize >= 2 * kScriptWordSize + kScriptIdBlockSize);
  CommitAssignment(room, length + FormatIdBlockWord(id.type, id.id, room + length));
}

void ScriptBlockStream::AddInts(uint32_t key, const int32_t* values, size_t count) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddInts(key, values, count);
  // The key goes in first: finding room for a long list may send what was gathered out.
  file_->Commit(length);
  const std::string& open = ScriptIdText(TOK_OPEN_BRACE);
  const std::string& close = ScriptIdText(TOK_CLOSE_BRACE);
  room = file_->Room(open.size() + close.size() + 12 * count + kScriptWordSize);
  if (!room) {
    result_ = -2;
    return;
  }
  std::memcpy(room, open.data(), open.size());
  size_t n = open.size();
  for (size_t i = 0; i < count; ++i) n += FormatIntWord(values[i], room + n);
  std::memcpy(room + n, close.data(), close.size());
  CommitAssignment(room, n + close.size());
}

void ScriptBlockStream::AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddBlockOf(key, write, context);
  file_->Commit(length);
  ScriptBlockStream block(file_, indent_ + 1);
  write(context, block);
  result_ = block.Close();
  EndChild();
}

int32_t ScriptBlockStream::Close() {
  if (closed_) return result_;
  closed_ = true;
  if (!decided_) Decide(false);
  PutId(TOK_CLOSE_BRACE);
  return result_;
}
