#include "core/ScriptNode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/FloatText.h"
#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/Token.h"
#include "core/TokenWriter.h"

namespace {

// Node texts are mostly short names: from the node pool, sized by their length.
char* CopyText(const char* text) {
  if (!text) text = "";
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(PoolAllocate(n + 1));
  std::memcpy(copy, text, n + 1);
  return copy;
}

void FreeText(char* text) {
  if (text) PoolFree(text, std::strlen(text) + 1);
}

// Each token id's text with the blank that follows it where one does (see
// WriteTokenText), so writing one is a single copy: of kIdTextRead bytes where it is
// shorter, the string having room for them.
constexpr size_t kIdTextRead = 32;
static_assert(kIdTextRead >= kScriptIdTextRoom);
struct IdTexts {
  std::array<std::string, kKeywordIdCount> texts;
  IdTexts() {
    for (uint32_t id = 0; id < kKeywordIdCount; ++id) {
      const char* text = TokenText(id);
      std::string& t = texts[id];
      t.assign(text ? text : "", std::min(std::strlen(text ? text : ""), static_cast<size_t>(Token::kMaxText)));
      const bool alone = id == TOK_QUOTE || (id >= TOK_NAME && id <= TOK_BLANK);
      if (!alone) t += ' ';
      t.reserve(kIdTextRead);
    }
  }
};

const IdTexts& Texts() {
  static const IdTexts texts;
  return texts;
}

int32_t WriteId(ScriptFileRef& file, uint32_t id) {
  if (id >= kKeywordIdCount || id == TOK_LINE_END) {
    const char* text = TokenText(id);
    if (!text) text = "";
    return WriteTokenText(file, id, text, std::strlen(text));
  }
  if (!file.file || !file.file->file) return -2;
  const std::string& t = Texts().texts[id];
  if (t.size() > kIdTextRead) return file.file->Put(t.data(), t.size());
  char* out = file.file->Room(kIdTextRead);
  if (!out) return -2;
  std::memcpy(out, t.data(), kIdTextRead);
  file.file->Commit(t.size());
  return 0;
}

int32_t PutText(ScriptFileRef& file, const char* text, size_t length) {
  if (!file.file || !file.file->file) return -2;
  return file.file->Put(text, length);
}

// The characters a word may hold: none that starts another token, no blank.
struct WordChars {
  bool plain[256];
  WordChars() {
    for (int c = 0; c < 256; ++c)
      plain[c] = c == '"' || (CharClass(static_cast<unsigned char>(c)) == TOK_NONE && c != ' ' && !(c >= '\t' && c <= '\r'));
    plain[0] = false;
  }
};

// The length of the text when the tokenizer reads it back as this one word once its quotes
// are apostrophes, else 0.
size_t PlainWordLength(const char* text) {
  static const WordChars chars;
  if (!text) return 0;
  size_t n = 0;
  while (chars.plain[static_cast<unsigned char>(text[n])]) ++n;
  return text[n] == '\0' ? n : 0;
}

// A name token's text up to its end or `length`, cut at a token's size, quotes turned into
// apostrophes.
size_t FormatName(const char* text, size_t length, char* out) {
  length = std::min(length, static_cast<size_t>(Token::kMaxText));
  size_t i = 0;
  for (; i < length && text[i]; ++i) out[i] = text[i] == '"' ? '\'' : text[i];
  return i;
}

// `out` has room for kScriptIdTextRoom bytes more than the text.
size_t AppendText(const std::string& text, char* out) {
  if (text.size() <= kScriptIdTextRoom)
    std::memcpy(out, text.data(), kScriptIdTextRoom);
  else
    std::memcpy(out, text.data(), text.size());
  return text.size();
}

}  // namespace

const std::string& ScriptIdText(uint32_t id) { return Texts().texts[id]; }

const std::string& ScriptIdEqualsText(uint32_t id) {
  static const std::array<std::string, kKeywordIdCount> texts = [] {
    std::array<std::string, kKeywordIdCount> t;
    for (uint32_t i = 0; i < kKeywordIdCount; ++i) {
      t[i] = ScriptIdText(i) + ScriptIdText(TOK_EQUALS);
      t[i].reserve(kIdTextRead);
    }
    return t;
  }();
  return texts[id];
}

size_t FormatFloatWord(float value, char* out) {
  size_t n = FormatShortFloatText(value, out);
  if (n == 0) n = FormatFloatText(value, out);
  out[n] = ' ';
  return n + 1;
}

size_t FormatQuotedWord(const char* text, size_t length, char* out) {
  const IdTexts& ids = Texts();
  size_t n = AppendText(ids.texts[TOK_QUOTE], out);
  n += FormatName(text ? text : "", text ? length : 0, out + n);
  n += AppendText(ids.texts[TOK_QUOTE], out + n);
  return n + AppendText(ids.texts[TOK_BLANK], out + n);
}

size_t FormatNameWord(const char* text, char* out) {
  const size_t length = PlainWordLength(text);
  if (length == 0) return FormatQuotedWord(text, text ? std::strlen(text) : 0, out);
  const size_t n = FormatName(text, length, out);
  return n + AppendText(ScriptIdText(TOK_BLANK), out + n);
}

namespace {

size_t MakeLineStart(bool crlf, int units, char* out) {
  const std::string& unit = ScriptIdText(TOK_INDENT);
  size_t n = 0;
  if (crlf) out[n++] = '\r';
  out[n++] = '\n';
  for (int i = 0; i < units && n + std::max(unit.size(), kScriptIdTextRoom) <= kScriptWordSize; ++i)
    n += AppendText(unit, out + n);
  return n;
}

// The line starts of the few indents a file has, made once: every block that writes lines
// asks for one.
struct LineStarts {
  static constexpr int kUnits = 16;
  char text[2][kUnits][kScriptWordSize] = {};
  size_t length[2][kUnits] = {};
  LineStarts() {
    for (const bool crlf : {false, true})
      for (int units = 0; units < kUnits; ++units)
        length[crlf][units] = MakeLineStart(crlf, units, text[crlf][units]);
  }
};

}  // namespace

size_t FormatLineStart(bool crlf, int units, char* out) {
  static const LineStarts starts;
  if (units < 0 || units >= LineStarts::kUnits) return MakeLineStart(crlf, units, out);
  const size_t n = starts.length[crlf][units];
  // Most are short: one fixed-size move.
  if (n <= 2 * kScriptIdTextRoom)
    std::memcpy(out, starts.text[crlf][units], 2 * kScriptIdTextRoom);
  else
    std::memcpy(out, starts.text[crlf][units], n);
  return n;
}

const char* ScriptNode::GetName() {
  ScriptNode* k = GetKey();
  return k ? k->GetName() : nullptr;
}

int32_t ScriptNode::Write(ScriptFileRef&, int) { return 0; }

bool ScriptIntNode::Assign(ScriptNode* other) {
  value = other ? other->GetInt() : 0;
  return true;
}

bool ScriptFloatNode::Assign(ScriptNode* other) {
  value = other ? other->GetFloat() : 0.0f;
  return true;
}

bool ScriptBoolNode::Assign(ScriptNode* other) {
  value = (other && other->GetBool()) ? 1 : 0;
  return true;
}

int32_t ScriptIntNode::Write(ScriptFileRef& file, int) {
  char text[16];
  return PutText(file, text, FormatIntWord(value, text));
}

int32_t ScriptFloatNode::Write(ScriptFileRef& file, int) {
  char text[kScriptWordSize];
  return PutText(file, text, FormatFloatWord(value, text));
}
int32_t ScriptBoolNode::Write(ScriptFileRef& file, int) { return WriteToken(file, Token::FromBool(value)); }

ScriptStringNode::ScriptStringNode(const char* t) : ScriptValueNode(SNK_STRING), text(CopyText(t)) {}

ScriptStringNode::~ScriptStringNode() { FreeText(text); }

void ScriptStringNode::SetString(const char* newText) {
  char* copy = CopyText(newText);  // before freeing: newText may be our own text
  FreeText(text);
  text = copy;
}

bool ScriptStringNode::Assign(ScriptNode* other) {
  SetString(other ? other->GetString() : "");
  return true;
}

int32_t ScriptStringNode::Write(ScriptFileRef& file, int) {
  char out[kScriptWordSize];
  return PutText(file, out, FormatQuotedWord(text, std::strlen(text), out));
}

ScriptNodeList::~ScriptNodeList() {
  for (auto it = children.Begin(); it.IsValid();) {
    ScriptNode* child = it.Next().Get();
    if (child) child->Release();
  }
}

void ScriptNodeList::AddChild(ScriptNode* node) {
  if (node) node->AddRef();
  children.AddTail(node);
}

void ScriptNodeList::RemoveChild(ScriptNode* node) {
  if (!children.Remove(node)) return;
  if (node) node->Release();
}

void ScriptBlockNode::AddChildren(ScriptNode* node) {
  ScriptBlockNode* other = node ? node->AsBlock() : nullptr;
  if (!other) {
    AddChild(node);
    return;
  }
  if (other == this) return;
  other->AddRef();
  for (auto it = other->children.Begin(); it.IsValid();) children.AddTail(it.Next().Get());
  other->children.RemoveAll();
  other->Release();
}

int32_t ScriptBlockNode::Write(ScriptFileRef& file, int indent) {
  if (int32_t r = WriteId(file, TOK_OPEN_BRACE)) return r;
  ScriptNode* first = children.GetHead() ? children.GetHead()->value : nullptr;
  const bool lines = BlockWritesLines(indent, children.GetCount(), first && first->IsValue());
  // A line end and the indentation units, in one copy.
  char lineStart[kScriptWordSize];
  const size_t lineLength = lines && file.file ? FormatLineStart(file.file->crlf, indent + 1, lineStart) : 0;
  if (lines)
    if (int32_t r = PutText(file, lineStart, lineLength)) return r;
  for (auto it = children.Begin(); it.IsValid();) {
    // The next child is fetched while this one is written: the tree is far larger than
    // the caches.
    if (ListNode<ScriptNode*>* next = it.GetNode()->next) __builtin_prefetch(next->value);
    ScriptNode* child = it.Next().Get();
    if (child)
      if (int32_t r = child->Write(file, indent + 1)) return r;
    if (lines)
      if (int32_t r = PutText(file, lineStart, lineLength)) return r;
  }
  return WriteId(file, TOK_CLOSE_BRACE);
}

ScriptNode* ScriptBlockNode::Clone() const {
  auto* copy = new ScriptBlockNode;
  for (auto it = children.Begin(); it.IsValid();) copy->AddChild(it.Next().Get());
  return copy;
}

int32_t ScriptIntListNode::Write(ScriptFileRef& file, int) {
  if (int32_t r = WriteId(file, TOK_OPEN_BRACE)) return r;
  // Each number as an int node writes it, with its blank, gathered a few KB at a time.
  char text[4096];
  size_t n = 0;
  for (const int32_t v : values) {
    if (n > sizeof text - 16) {
      if (int32_t r = file->Put(text, n)) return r;
      n = 0;
    }
    n += FormatIntWord(v, text + n);
  }
  if (n)
    if (int32_t r = file->Put(text, n)) return r;
  return WriteId(file, TOK_CLOSE_BRACE);
}

ScriptKeywordNode::ScriptKeywordNode(const char* name) : ScriptNode(SNK_KEYWORD), keyword(0), text(CopyText(name)) {}

ScriptKeywordNode::~ScriptKeywordNode() { FreeText(text); }

int32_t ScriptKeywordNode::Write(ScriptFileRef& file, int) {
  if (!text) return WriteId(file, keyword);
  char out[kScriptWordSize];
  return PutText(file, out, FormatNameWord(text, out));
}

ScriptNode* ScriptKeywordNode::Clone() const {
  return text ? new ScriptKeywordNode(text) : new ScriptKeywordNode(keyword);
}

ScriptIdNode::ScriptIdNode(const TypedId& typedId) : ScriptKeywordNode(static_cast<uint32_t>(KW_id)), id(typedId) {}

bool ScriptIdNode::Assign(ScriptNode* other) {
  id = other ? other->GetId() : kNullId;
  return true;
}

int32_t ScriptIdNode::Write(ScriptFileRef& file, int) {
  // A country by its tag; with no tag table, in the number form below.
  const char* tag = id.type == 3 ? CountryTagOfIndex(id.id) : nullptr;
  if (tag) {
    if (int32_t r = WriteTokenText(file, TOK_NAME, tag, std::strlen(tag))) return r;
    return WriteId(file, TOK_BLANK);
  }
  // In one piece.
  char out[kScriptIdBlockSize];
  return PutText(file, out, FormatIdBlockWord(id.type, id.id, out));
}

size_t FormatIdBlockWord(uint32_t type, uint32_t id, char* out) {
  size_t n = AppendText(ScriptIdText(TOK_OPEN_BRACE), out);
  n += AppendText(ScriptIdEqualsText(KW_type), out + n);
  n = static_cast<size_t>(std::to_chars(out + n, out + n + 12, type).ptr - out);
  out[n++] = ' ';
  n += AppendText(ScriptIdEqualsText(KW_id), out + n);
  n = static_cast<size_t>(std::to_chars(out + n, out + n + 12, id).ptr - out);
  out[n++] = ' ';
  n += AppendText(ScriptIdText(TOK_CLOSE_BRACE), out + n);
  return n;
}

namespace {

// One key node per keyword, held for the whole run: a keyword key never changes, and
// saved games hold millions of assignments (one thread builds trees).
ScriptNode* SharedKeywordNode(uint32_t keywordId) {
  if (keywordId >= kKeywordIdCount) return new ScriptKeywordNode(keywordId);
  static std::array<ScriptNode*, kKeywordIdCount> nodes{};
  ScriptNode*& node = nodes[keywordId];
  if (!node) {
    node = new ScriptKeywordNode(keywordId);
    node->AddRef();
  }
  return node;
}

}  // namespace

ScriptAssignmentNode::ScriptAssignmentNode(uint32_t keywordId, ScriptNode* valueNode)
    : ScriptAssignmentNode(SharedKeywordNode(keywordId), valueNode) {}

ScriptAssignmentNode::ScriptAssignmentNode(ScriptNode* keyNode, ScriptNode* valueNode)
    : ScriptNode(0), key(keyNode), value(valueNode) {
  if (key) key->AddRef();
  if (value) value->AddRef();
}

ScriptAssignmentNode::~ScriptAssignmentNode() {
  if (key) key->Release();
  if (value) value->Release();
}

ScriptNode* ScriptAssignmentNode::SetValue(ScriptNode* node) {
  if (value && value->Assign(node)) return value;
  if (node) node->AddRef();  // before releasing: the node may be the old value
  if (value) value->Release();
  value = node;
  return value;
}

int32_t ScriptAssignmentNode::Write(ScriptFileRef& file, int indent) {
  if (value) __builtin_prefetch(value);
  if (key)
    if (int32_t r = key->Write(file, indent)) return r;
  if (int32_t r = WriteId(file, TOK_EQUALS)) return r;
  if (value) return value->Write(file, indent);
  return 0;
}

ScriptNode* ScriptAssignmentNode::Clone() const {
  ScriptNode* valueCopy = value ? value->Clone() : nullptr;
  ScriptNode* keyCopy = key ? key->Clone() : nullptr;
  return new ScriptAssignmentNode(keyCopy, valueCopy);
}

ScriptNode* ScriptAssignmentNode::Resolve(void* argument) {
  return (value && value->kind == 9) ? value->Resolve(argument) : this;
}

struct ScriptPackedChunk {
  static constexpr size_t kSize = size_t{1} << 16;
  static constexpr size_t kAlign = 16;

  // A chunk of `size` bytes at least, held by its caller.
  static ScriptPackedChunk* New(size_t size) {
    size = std::max(size, kSize);
    void* memory = std::malloc(kHeader + size);
    if (!memory) throw std::bad_alloc();
    return new (memory) ScriptPackedChunk{1, size, 0};
  }
  static void Release(ScriptPackedChunk* chunk) {
    if (chunk && --chunk->refs == 0) std::free(chunk);
  }
  char* Data() { return reinterpret_cast<char*>(this) + kHeader; }

  uint32_t refs;
  size_t size;
  size_t used;  // by texts taken, a multiple of kAlign

  static constexpr size_t kHeader = 32;
};
static_assert(sizeof(ScriptPackedChunk) <= ScriptPackedChunk::kHeader);

ScriptPackedNode::ScriptPackedNode(uint32_t nodeKind, ScriptPackedChunk* chunk, const char* data, size_t length,
                                   const uint32_t (&breaks)[kScriptLineIndents])
    : ScriptNode(nodeKind), chunk_(chunk), data_(data), length_(length), breaks_{breaks[0], breaks[1], breaks[2]} {
  ++chunk_->refs;
  breakTotal_ = breaks_[0] + breaks_[1] + breaks_[2];
}

ScriptPackedNode::~ScriptPackedNode() {
  // A file may still have to write the kept text from where it lies.
  if (written_) ScriptFile::SettleLasting();
  ScriptPackedChunk::Release(chunk_);
}

template <class Put>
int32_t ScriptPackedNode::WriteBroken(bool crlf, int indent, Put put) const {
  const char* text = GetText().data();
  // The lists of the depths that break at this indent, merged in text order.
  const uint32_t* next[kScriptLineIndents];
  const uint32_t* end[kScriptLineIndents];
  char starts[kScriptLineIndents][kScriptWordSize];
  size_t startLength[kScriptLineIndents];
  int depths = 0;
  for (const uint32_t* list = Offsets(); depths < kScriptLineIndents && indent + depths < kScriptLineIndents; ++depths) {
    next[depths] = list;
    end[depths] = list += breaks_[depths];
    startLength[depths] = FormatLineStart(crlf, indent + depths + 1, starts[depths]);
  }
  // Lines are short: they are gathered with their line starts a few KB at a time, short
  // pieces in whole 32-byte moves (the gathering buffer has room for the excess).
  constexpr size_t kMove = 32;
  static_assert(kScriptWordSize >= kMove);
  char gathered[8192];
  size_t used = 0;
  size_t done = 0;
  for (;;) {
    int d = -1;
    for (int i = 0; i < depths; ++i)
      if (next[i] != end[i] && (d < 0 || *next[i] < *next[d])) d = i;
    if (d < 0) break;
    const uint32_t offset = *next[d]++;
    const size_t piece = offset - done;
    const size_t start = startLength[d];
    if (used > sizeof gathered - 2 * kMove) {
      if (int32_t r = put(gathered, used)) return r;
      used = 0;
    }
    if (piece > kMove || start > kMove || offset + kMove > length_) {
      if (used)
        if (int32_t r = put(gathered, used)) return r;
      used = 0;
      if (int32_t r = put(text + done, piece)) return r;
      if (int32_t r = put(starts[d], start)) return r;
    } else {
      std::memcpy(gathered + used, text + done, kMove);
      std::memcpy(gathered + used + piece, starts[d], kMove);
      used += piece + start;
    }
    done = offset;
  }
  if (used)
    if (int32_t r = put(gathered, used)) return r;
  return put(text + done, length_ - done);
}

void ScriptPackedNode::KeepWrittenText() {
  if (!written_) written_ = std::make_unique<Written>();
}

int32_t ScriptPackedNode::Write(ScriptFileRef& file, int indent) {
  if (!file.file || !file.file->file) return -2;
  ScriptFile& out = *file.file;
  if (!written_) return WriteBroken(out.crlf, indent, [&out](const char* text, size_t n) { return out.Put(text, n); });
  Written& w = *written_;
  if (w.indent != indent || w.crlf != out.crlf) {
    ScriptFile::SettleLasting();
    w.text.clear();
    WriteBroken(out.crlf, indent, [&w](const char* text, size_t n) {
      w.text.append(text, n);
      return 0;
    });
    w.indent = indent;
    w.crlf = out.crlf;
  }
  return out.PutLasting(w.text.data(), w.text.size());
}

void ScriptPackedText::IntSlow(const char* text) { Int(TextToInt(text)); }

uint32_t ScriptPackedText::NumberSlow(const char* text) {
  if (std::strchr(text, '.')) {
    FloatText(text);
    return SNK_FLOAT;
  }
  IntText(text);
  return SNK_INT;
}

void ScriptPackedText::FloatText(const char* text) {
  // Below 1000 with four decimals at most, the float read is nearer than 0.00005 to the
  // text (half its spacing is under 2^-15), so the four decimals written are the text's.
  const char* p = text + (*text == '-');
  const char* start = p;
  while (*p == '0') ++p;
  const char* whole = p;
  while (static_cast<unsigned>(*p - '0') <= 9) ++p;
  const size_t wholeLength = static_cast<size_t>(p - whole);
  if (wholeLength <= 3 && *p == '.') {
    const char* point = p++;
    const char* decimals = p;
    while (static_cast<unsigned>(*p - '0') <= 9) ++p;
    const size_t decimalLength = static_cast<size_t>(p - decimals);
    if (*p == '\0' && decimalLength <= 4 && static_cast<size_t>(point - start) + decimalLength > 0) {
      char* out = Room(16);
      size_t n = 0;
      if (start != text) out[n++] = '-';
      if (wholeLength == 0) out[n++] = '0';
      for (const char* c = whole; c != point; ++c) out[n++] = *c;
      out[n++] = '.';
      for (size_t i = 0; i < 4; ++i) out[n++] = i < decimalLength ? decimals[i] : '0';
      out[n++] = ' ';
      length_ += n;
      return;
    }
  }
  Float(static_cast<float>(std::atof(text)));
}

ScriptPackedText::~ScriptPackedText() { ScriptPackedChunk::Release(chunk_); }

void ScriptPackedText::Grow(size_t n) {
  // The value so far moves to a new chunk; the old one goes once its texts do.
  ScriptPackedChunk* chunk = ScriptPackedChunk::New(2 * (length_ + n));
  if (length_) std::memcpy(chunk->Data(), text_, length_);
  ScriptPackedChunk::Release(chunk_);
  chunk_ = chunk;
  text_ = chunk->Data();
  capacity_ = chunk->size;
}

void ScriptPackedText::MarkLine(Frame& frame) {
  std::vector<uint32_t>& list = breaks_[frame.depth];
  if (frame.children == 4) list.insert(list.end(), frame.held, frame.held + 4);
  list.push_back(static_cast<uint32_t>(length_));
}

void ScriptPackedText::CloseBlock() {
  frames_.pop_back();  // a block of three children or fewer drops the breaks it held
  Append(ids_[TOK_CLOSE_BRACE]);
}

ScriptPackedNode* ScriptPackedText::Take(uint32_t nodeKind) {
  frames_.clear();
  uint32_t counts[kScriptLineIndents];
  for (int d = 0; d < kScriptLineIndents; ++d) counts[d] = static_cast<uint32_t>(breaks_[d].size());
  const size_t aligned = (length_ + 3) & ~size_t{3};
  const size_t size = aligned + sizeof(uint32_t) * (counts[0] + counts[1] + counts[2]);
  if (!chunk_ || size > capacity_) Grow(size - length_);
  char* offsets = text_ + aligned;
  for (auto& list : breaks_) {
    if (!list.empty()) std::memcpy(offsets, list.data(), list.size() * sizeof(uint32_t));
    offsets += list.size() * sizeof(uint32_t);
    list.clear();
  }
  auto* node = new ScriptPackedNode(nodeKind, chunk_, text_, length_, counts);
  // The next value starts after this one.
  const size_t taken = std::min(capacity_, (size + ScriptPackedChunk::kAlign - 1) & ~(ScriptPackedChunk::kAlign - 1));
  chunk_->used += taken;
  text_ += taken;
  capacity_ -= taken;
  length_ = 0;
  return node;
}
