#include "core/ScriptBlockStream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/FloatText.h"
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
  AddChild(
      new ScriptAssignmentNode(key, new ScriptIntListNode(std::vector<int32_t>(values, values + count))));
}

void ScriptChildSink::AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context) {
  AddChild(new ScriptAssignmentNode(key, BlockOf([&](ScriptChildSink& sink) { write(context, sink); })));
}

void ScriptChildSink::AddKeyword(uint32_t word) { AddChild(new ScriptKeywordNode(word)); }

void ScriptChildSink::AddIdBlockOf(const TypedId& key, void (*write)(void*, ScriptChildSink&),
                                   void* context) {
  AddChild(new ScriptAssignmentNode(new ScriptIdNode(key),
                                    BlockOf([&](ScriptChildSink& sink) { write(context, sink); })));
}

namespace {

// Every key's text with the equals sign's, back to back, and where each begins: the few
// hundred keys a save writes take a few KB of cache, and a short one is copied in one
// fixed-size move. The words' texts as values (with their blank) are kept the same way.
struct KeyTexts {
  static constexpr size_t kMove = 32;
  static constexpr uint32_t kLengthBits = 10;
  // offset << kLengthBits | length; 0 for the line end, which is written the node's way.
  static size_t LengthOf(uint32_t at) { return at & ((1u << kLengthBits) - 1); }
  const char* TextOf(uint32_t at) const { return pool.get() + (at >> kLengthBits); }
  std::unique_ptr<uint32_t[]> at;
  std::unique_ptr<uint32_t[]> wordAt;
  // kMove bytes of room after the last text.
  std::unique_ptr<char[]> pool;
};

// Made once, out of line: Keys() is asked for every key written, and the building's registers
// would otherwise be saved and restored on each of those calls.
[[gnu::noinline, gnu::cold]] KeyTexts MakeKeys() {
  KeyTexts k;
  k.at = std::make_unique<uint32_t[]>(kKeywordIdCount);
  k.wordAt = std::make_unique<uint32_t[]>(kKeywordIdCount);
  std::string pool;
  for (uint32_t i = 0; i < kKeywordIdCount; ++i) {
    if (i == TOK_LINE_END) continue;
    static_assert(Token::kMaxText + 3 < (1u << KeyTexts::kLengthBits));
    const std::string& text = ScriptIdEqualsText(i);
    k.at[i] = static_cast<uint32_t>(pool.size() << KeyTexts::kLengthBits | text.size());
    pool += text;
    const std::string& word = ScriptIdText(i);
    k.wordAt[i] = static_cast<uint32_t>(pool.size() << KeyTexts::kLengthBits | word.size());
    pool += word;
  }
  pool.append(KeyTexts::kMove, '\0');
  k.pool = std::make_unique<char[]>(pool.size());
  std::memcpy(k.pool.get(), pool.data(), pool.size());
  return k;
}

// The texts once made, for the quick path, which asks no guard.
std::atomic<const KeyTexts*> g_madeKeys{nullptr};

inline const KeyTexts& Keys() {
  static const KeyTexts keys = MakeKeys();
  g_madeKeys.store(&keys, std::memory_order_release);
  return keys;
}

// The tag of a country id, nullptr for any other id or a country without one.
const char* TagOf(const TypedId& id) { return id.type == 3 ? CountryTagOfIndex(id.id) : nullptr; }

// A country's tag and its blank as ScriptIdNode writes it: "GER ".
size_t FormatTagWord(const char* tag, char* out) {
  const size_t n = std::min(std::strlen(tag), static_cast<size_t>(Token::kMaxText));
  std::memcpy(out, tag, n);
  out[n] = ' ';
  return n + 1;
}

}  // namespace

void WrittenValues::PutText(const char* text) {
  if (!text) {
    Put(uint32_t{0xFFFFFFFFu});
    return;
  }
  const size_t n = std::strlen(text);
  Put(static_cast<uint32_t>(n));
  if (size_ + n > capacity_) Grow(n);
  std::memcpy(data_.get() + size_, text, n);
  size_ += n;
}

void WrittenValues::Grow(size_t n) {
  const size_t capacity = std::max({capacity_ * 2, size_ + n, size_t{4096}});
  auto grown = std::make_unique<char[]>(capacity);
  if (size_) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
  capacity_ = capacity;
}

void WrittenValues::AddId(uint32_t key, const TypedId& id) {
  Call(kId, key);
  Put(static_cast<uint32_t>(id.type));
  Put(id.id);
  PutText(TagOf(id));
}

ScriptBlockStream::ScriptBlockStream(ScriptFileRef& file, int indent)
    : file_(file), out_(file.file), indent_(indent) {
  PutId(TOK_OPEN_BRACE);
  // Deeper blocks never write lines.
  if (!BlockWritesLines(indent_, 4, false)) {
    Decide(false);
  } else if (result_ == 0) {
    out_->HoldOutput();
    holding_ = true;
    places_[0] = out_->OutputPlace();
  }
}

ScriptBlockStream::~ScriptBlockStream() {
  if (holding_ && out_) out_->ReleaseOutput();
}

void ScriptBlockStream::Put(const char* text, size_t length) {
  if (result_ != 0) return;
  result_ = out_ && out_->file ? out_->Put(text, length) : -2;
}

void ScriptBlockStream::PutId(uint32_t id) {
  // A text of the keyword table (a brace, mostly) goes in one fixed-size move while the
  // gathered output has room.
  const KeyTexts* keys = g_madeKeys.load(std::memory_order_acquire);
  if (keys && id < kKeywordIdCount && result_ == 0 && out_) {
    const uint32_t at = keys->wordAt[id];
    const size_t n = KeyTexts::LengthOf(at);
    char* room = n != 0 && n <= KeyTexts::kMove ? out_->RoomAtHand(KeyTexts::kMove) : nullptr;
    if (room) {
      std::memcpy(room, keys->TextOf(at), KeyTexts::kMove);
      out_->Commit(n);
      return;
    }
  }
  const std::string& text = ScriptIdText(id);
  Put(text.data(), text.size());
}

void ScriptBlockStream::Decide(bool lines) {
  decided_ = true;
  lines_ = lines;
  if (lines_) lineLength_ = out_ ? FormatLineStart(out_->crlf, indent_ + 1, lineStart_) : 0;
  if (holding_) {
    // The line starts go after the brace and after each child written.
    if (lines_ && result_ == 0) result_ = out_->InsertAt(places_, held_ + 1, lineStart_, lineLength_);
    out_->ReleaseOutput();
    holding_ = false;
  } else if (lines_) {
    Put(lineStart_, lineLength_);
  }
}

void ScriptBlockStream::EndChild() {
  if (!decided_) {
    ++held_;
    if (holding_) places_[held_] = out_->OutputPlace();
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

// Every key = value goes through here: inlined into each.
[[gnu::always_inline]] inline char* ScriptBlockStream::KeyRoom(uint32_t key, size_t* length) {
  // A key beyond the keyword table is written the node's way.
  if (key >= kKeywordIdCount) return nullptr;
  const KeyTexts& keys = Keys();
  const uint32_t at = keys.at[key];
  if (at == 0) return nullptr;
  BeginChild();
  char* room = out_ && out_->file ? out_->Room(3 * kScriptWordSize) : nullptr;
  if (!room) {
    result_ = -2;
    return nullptr;
  }
  const char* text = keys.TextOf(at);
  const size_t n = KeyTexts::LengthOf(at);
  if (n <= KeyTexts::kMove)
    std::memcpy(room, text, KeyTexts::kMove);
  else
    std::memcpy(room, text, n);
  *length = n;
  return room;
}

[[gnu::always_inline]] inline void ScriptBlockStream::CommitAssignment(char* room, size_t length) {
  if (decided_) {
    if (lines_) {
      // lineStart_ has room for a fixed-size move.
      if (lineLength_ <= kScriptIdTextRoom)
        std::memcpy(room + length, lineStart_, kScriptIdTextRoom);
      else
        std::memcpy(room + length, lineStart_, lineLength_);
      length += lineLength_;
    }
    out_->Commit(length);
  } else {
    out_->Commit(length);
    EndChild();
  }
}

[[gnu::always_inline]] inline char* ScriptBlockStream::QuickKeyRoom(uint32_t key, size_t* length) {
  if (result_ != 0 || !decided_ || key >= kKeywordIdCount || (lines_ && lineLength_ > kScriptIdTextRoom))
    return nullptr;
  const KeyTexts* keys = g_madeKeys.load(std::memory_order_acquire);
  if (!keys) return nullptr;
  const uint32_t at = keys->at[key];
  const size_t n = KeyTexts::LengthOf(at);
  if (at == 0 || n > KeyTexts::kMove) return nullptr;
  char* room = out_->RoomAtHand(3 * kScriptWordSize);
  if (!room) return nullptr;
  std::memcpy(room, keys->TextOf(at), KeyTexts::kMove);
  *length = n;
  return room;
}

[[gnu::always_inline]] inline void ScriptBlockStream::CommitQuickAssignment(char* room, size_t length) {
  if (lines_) {
    std::memcpy(room + length, lineStart_, kScriptIdTextRoom);
    length += lineLength_;
  }
  out_->Commit(length);
}

void ScriptBlockStream::AddInt(uint32_t key, int32_t value) {
  size_t length;
  char* room = QuickKeyRoom(key, &length);
  if (!room) return AddIntGenerally(key, value);
  CommitQuickAssignment(room, length + FormatIntWord(value, room + length));
}

[[gnu::noinline]] void ScriptBlockStream::AddIntGenerally(uint32_t key, int32_t value) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddInt(key, value);
  CommitAssignment(room, length + FormatIntWord(value, room + length));
}

void ScriptBlockStream::AddFloat(uint32_t key, float value) {
  size_t length;
  char* room = QuickKeyRoom(key, &length);
  // A float of the fixed form's general conversion takes the general way too, nothing yet
  // committed.
  const size_t n = room ? FormatShortFloatText(value, room + length) : 0;
  if (n == 0) return AddFloatGenerally(key, value);
  room[length + n] = ' ';
  CommitQuickAssignment(room, length + n + 1);
}

[[gnu::noinline]] void ScriptBlockStream::AddFloatGenerally(uint32_t key, float value) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddFloat(key, value);
  size_t n = FormatShortFloatText(value, room + length);
  if (n != 0)
    room[length + n++] = ' ';
  else
    n = FormatFloatWord(value, room + length);
  CommitAssignment(room, length + n);
}

void ScriptBlockStream::AddWord(uint32_t key, uint32_t word) {
  size_t length;
  // The word's text as the keyword table has it (word 0 and the line end go the general way).
  char* room = word != 0 && word < kKeywordIdCount ? QuickKeyRoom(key, &length) : nullptr;
  // QuickKeyRoom gives room only once the texts are made.
  const KeyTexts* keys = room ? g_madeKeys.load(std::memory_order_relaxed) : nullptr;
  const uint32_t at = keys ? keys->wordAt[word] : 0;
  const size_t n = KeyTexts::LengthOf(at);
  if (n == 0 || n > KeyTexts::kMove) return AddWordGenerally(key, word);
  std::memcpy(room + length, keys->TextOf(at), KeyTexts::kMove);
  CommitQuickAssignment(room, length + n);
}

[[gnu::noinline]] void ScriptBlockStream::AddWordGenerally(uint32_t key, uint32_t word) {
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
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddId(key, id);
  static_assert(3 * kScriptWordSize >= 2 * kScriptWordSize + kScriptIdBlockSize);
  const char* tag = TagOf(id);
  CommitAssignment(room, length + (tag ? FormatTagWord(tag, room + length)
                                       : FormatIdBlockWord(id.type, id.id, room + length)));
}

void ScriptBlockStream::AddKeyword(uint32_t word) {
  if (result_ != 0) return;
  if (word == 0 || word >= kKeywordIdCount || word == TOK_LINE_END) return ScriptChildSink::AddKeyword(word);
  // No value: the block's form is not settled by it.
  BeginChild();
  PutId(word);
  EndChild();
}

void ScriptBlockStream::AddInts(uint32_t key, const int32_t* values, size_t count) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddInts(key, values, count);
  // The key goes in first: finding room for a long list may send what was gathered out.
  out_->Commit(length);
  const std::string& open = ScriptIdText(TOK_OPEN_BRACE);
  const std::string& close = ScriptIdText(TOK_CLOSE_BRACE);
  room = out_->Room(open.size() + close.size() + 12 * count + kScriptWordSize);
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

void ScriptBlockStream::StreamBlock(void (*write)(void*, ScriptChildSink&), void* context) {
  ScriptBlockStream block(file_, indent_ + 1);
  write(context, block);
  result_ = block.Close();
  EndChild();
}

void ScriptBlockStream::AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddBlockOf(key, write, context);
  out_->Commit(length);
  StreamBlock(write, context);
}

void ScriptBlockStream::AddIdBlockOf(const TypedId& key, void (*write)(void*, ScriptChildSink&),
                                     void* context) {
  if (result_ != 0) return;
  BeginChild();
  char* room = out_ && out_->file ? out_->Room(3 * kScriptWordSize) : nullptr;
  if (!room) {
    result_ = -2;
    return ScriptChildSink::AddIdBlockOf(key, write, context);
  }
  // The key as its ScriptIdNode writes it, then the equals sign.
  const char* tag = TagOf(key);
  size_t n = tag ? FormatTagWord(tag, room) : FormatIdBlockWord(key.type, key.id, room);
  const std::string& equals = ScriptIdText(TOK_EQUALS);
  std::memcpy(room + n, equals.data(), equals.size());
  out_->Commit(n + equals.size());
  StreamBlock(write, context);
}

int32_t ScriptBlockStream::Close() {
  if (closed_) return result_;
  closed_ = true;
  if (!decided_) Decide(false);
  PutId(TOK_CLOSE_BRACE);
  return result_;
}

void ScriptBlockStream::AddKeptBlockOf(uint32_t key, ScriptKeptBlock& kept, std::string_view made,
                                       void (*write)(void*, ScriptChildSink&), void* context) {
  if (result_ != 0) return;
  size_t length;
  char* room = KeyRoom(key, &length);
  if (!room) return ScriptChildSink::AddKeptBlockOf(key, kept, made, write, context);
  out_->Commit(length);
  const int indent = indent_ + 1;
  if (kept.indent_ == indent && kept.crlf_ == out_->crlf && made == kept.made_) {
    Put(kept.text_.data(), kept.text_.size());
    EndChild();
    return;
  }
  // Written anew, held in the gathered output until its text is kept.
  out_->HoldOutput();
  const size_t from = out_->OutputPlace();
  {
    ScriptBlockStream block(file_, indent);
    write(context, block);
    result_ = block.Close();
  }
  if (result_ == 0) {
    kept.text_.assign(out_->OutputSince(from));
    kept.made_.assign(made);
    kept.indent_ = indent;
    kept.crlf_ = out_->crlf;
  } else {
    kept.Forget();
  }
  out_->ReleaseOutput();
  EndChild();
}
