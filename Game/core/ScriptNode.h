#pragma once
// The reference-counted tree from which saved games and other script files are
// written. Each object builds a small tree (a block of assignments whose values are
// numbers, names, strings or further blocks); the root writes itself to a ScriptFile.
//
// A holder (a block's child list, an assignment, a caller keeping a node) calls AddRef;
// Release destroys the node once no holder is left, so a node nobody holds dies at its
// first Release.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bytes16.h"
#include "core/List.h"
#include "core/NodePool.h"
#include "core/Token.h"
#include "core/TypedId.h"

struct ScriptFileRef;
class ScriptBlockNode;
class ScriptNodeList;
class ScriptValueNode;
class ScriptAssignmentNode;

enum ScriptNodeKind : uint32_t {
  SNK_BLOCK = 2,
  SNK_INT = 4,
  SNK_FLOAT = 5,
  SNK_BOOL = 6,
  SNK_STRING = 7,
  SNK_KEYWORD = 10,
};

class ScriptNode {
 public:
  explicit ScriptNode(uint32_t nodeKind) : kind(nodeKind) {}
  virtual ~ScriptNode() = default;
  ScriptNode(const ScriptNode&) = delete;
  ScriptNode& operator=(const ScriptNode&) = delete;

  virtual uint32_t GetKeyword() const { return 0; }
  virtual int32_t GetInt() const { return 0; }
  virtual float GetFloat() const { return 0.0f; }
  virtual bool GetBool() const { return false; }
  virtual const char* GetString() const { return ""; }
  virtual ScriptBlockNode* AsBlock() { return nullptr; }
  virtual ScriptNodeList* AsChildList() { return nullptr; }
  virtual ScriptNode* GetKey() { return nullptr; }
  virtual const char* GetName();
  virtual TypedId GetId() const { return kNullId; }
  virtual ScriptNode* GetValue() { return this; }
  virtual ScriptNode* SetValue(ScriptNode*) { return nullptr; }
  // Takes the other node's value of this node's kind; false where there is none.
  virtual bool Assign(ScriptNode*) { return false; }
  virtual bool IsValue() const { return false; }
  virtual bool IsAssignment() const { return false; }
  virtual ScriptValueNode* AsValue() { return nullptr; }
  virtual ScriptAssignmentNode* AsAssignment() { return nullptr; }
  // 0, or -2 when the file has no stream or a write fails (writing stops there).
  virtual int32_t Write(ScriptFileRef& file, int indent);
  virtual ScriptNode* Clone() const { return new ScriptNode(kind); }
  virtual ScriptNode* Resolve(void*) { return this; }
  virtual ScriptNode* ResolveVia(void* argument) { return Resolve(argument); }

  // Trees are made and freed a node at a time, a saved game being millions of them.
  static void* operator new(size_t size) { return PoolAllocate(size); }
  static void operator delete(void* p, size_t size) { PoolFree(p, size); }

  void AddRef() { ++refCount; }
  void Release() {
    if (--refCount <= 0) delete this;
  }

  uint32_t kind;
  int32_t refCount = 0;
};

class ScriptValueNode : public ScriptNode {
 public:
  using ScriptNode::ScriptNode;
  bool IsValue() const override { return true; }
  ScriptValueNode* AsValue() override { return this; }
  ScriptNode* Clone() const override = 0;
};

class ScriptIntNode : public ScriptValueNode {
 public:
  explicit ScriptIntNode(int32_t v) : ScriptValueNode(SNK_INT), value(v) {}
  int32_t GetInt() const override { return value; }
  bool Assign(ScriptNode* other) override;
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override { return new ScriptIntNode(value); }
  int32_t value;
};

class ScriptFloatNode : public ScriptValueNode {
 public:
  explicit ScriptFloatNode(float v) : ScriptValueNode(SNK_FLOAT), value(v) {}
  float GetFloat() const override { return value; }
  bool Assign(ScriptNode* other) override;
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override { return new ScriptFloatNode(value); }
  float value;
};

class ScriptBoolNode : public ScriptValueNode {
 public:
  explicit ScriptBoolNode(bool v) : ScriptValueNode(SNK_BOOL), value(v ? 1 : 0) {}
  bool GetBool() const override { return value != 0; }
  bool Assign(ScriptNode* other) override;
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override { return new ScriptBoolNode(value != 0); }
  uint8_t value;
};

class ScriptStringNode : public ScriptValueNode {
 public:
  explicit ScriptStringNode(const char* text);
  ~ScriptStringNode() override;
  const char* GetString() const override { return text; }
  void SetString(const char* newText);
  bool Assign(ScriptNode* other) override;
  // The text between quotes. The format has no escape, so a quote inside the text is
  // written as an apostrophe rather than ending the string early.
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override { return new ScriptStringNode(text); }
  char* text;  // from CopyText in ScriptNode.cpp; not to be changed in place
};

// The children of a block.
class ScriptNodeList {
 public:
  ScriptNodeList() = default;
  virtual ~ScriptNodeList();
  ScriptNodeList(const ScriptNodeList&) = delete;
  ScriptNodeList& operator=(const ScriptNodeList&) = delete;

  // Holds the node and appends it (a missing node is appended as none).
  void AddChild(ScriptNode* node);
  int32_t GetChildCount() const { return static_cast<int32_t>(children.GetCount()); }
  // Takes the node out and lets go of it; a node that is no child is left alone.
  void RemoveChild(ScriptNode* node);
  bool ContainsChild(ScriptNode* node) const { return children.Contains(node); }

  List<ScriptNode*> children;
};

class ScriptBlockNode : public ScriptValueNode, public ScriptNodeList {
 public:
  ScriptBlockNode() : ScriptValueNode(SNK_BLOCK) {}
  ScriptBlockNode* AsBlock() override { return this; }
  ScriptNodeList* AsChildList() override { return this; }
  // Moves all children of another block to the end of this one and lets go of the
  // other block; any other node is added as a child.
  void AddChildren(ScriptNode* node);
  // Several lines (indent below 3, more than 3 children, the first no value), else one.
  int32_t Write(ScriptFileRef& file, int indent) override;
  // A new block holding the same children.
  ScriptNode* Clone() const override;
};

// A block of whole numbers only, kept packed: a long number list is one node rather
// than two per number. Written as a block of ScriptIntNodes is: "{ 1 2 3 } ".
class ScriptIntListNode : public ScriptValueNode {
 public:
  ScriptIntListNode() : ScriptValueNode(SNK_BLOCK) {}
  explicit ScriptIntListNode(std::vector<int32_t> numbers) : ScriptValueNode(SNK_BLOCK), values(std::move(numbers)) {}
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override { return new ScriptIntListNode(values); }

  std::vector<int32_t> values;
};

// A keyword by id, or a name (keyword 0) with its own copy of the text.
class ScriptKeywordNode : public ScriptNode {
 public:
  explicit ScriptKeywordNode(uint32_t keywordId) : ScriptNode(SNK_KEYWORD), keyword(keywordId) {}
  explicit ScriptKeywordNode(const char* name);
  ~ScriptKeywordNode() override;
  uint32_t GetKeyword() const override { return keyword; }
  ScriptNode* GetKey() override { return this; }
  const char* GetName() override { return text; }
  // A name that the tokenizer would not read back as one word is written quoted.
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override;

  uint32_t keyword;
  char* text = nullptr;
};

// The keyword "id" with the TypedId it stands for: written as the country's tag for a
// country (type 3), else as a block of type and id; a country too when no tag table is
// installed (core/CountryTagLookup.h).
class ScriptIdNode : public ScriptKeywordNode {
 public:
  explicit ScriptIdNode(const TypedId& typedId);
  TypedId GetId() const override { return id; }
  bool Assign(ScriptNode* other) override;
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override { return new ScriptIdNode(id); }
  TypedId id;
};

// key = value. Holds both.
class ScriptAssignmentNode : public ScriptNode {
 public:
  ScriptAssignmentNode(uint32_t keywordId, ScriptNode* valueNode);
  ScriptAssignmentNode(ScriptNode* keyNode, ScriptNode* valueNode);
  ~ScriptAssignmentNode() override;
  uint32_t GetKeyword() const override { return key ? key->GetKeyword() : 0; }
  ScriptNode* GetKey() override { return key; }
  const char* GetName() override { return key ? key->GetName() : nullptr; }
  ScriptNode* GetValue() override { return value; }
  // Keeps the value node when it can take the new contents, else replaces it.
  ScriptNode* SetValue(ScriptNode* node) override;
  bool IsAssignment() const override { return true; }
  ScriptAssignmentNode* AsAssignment() override { return this; }
  int32_t Write(ScriptFileRef& file, int indent) override;
  // Copies key and value too: the copy shares no node with this one.
  ScriptNode* Clone() const override;
  ScriptNode* Resolve(void* argument) override;

  ScriptNode* key = nullptr;
  ScriptNode* value = nullptr;
};

// The texts the node writers write, each formatted into a buffer of kScriptWordSize bytes
// (the line start: of 2 + units * the indent's length); the length written. The writers
// and the packed text below share them, so each rule is in one place.
inline constexpr size_t kScriptIdTextRoom = 16;
inline constexpr size_t kScriptWordSize = Token::kMaxText + 8 + kScriptIdTextRoom;
// A whole number and its blank, as std::to_chars writes it: "-12 ".
inline size_t FormatIntWord(int32_t value, char* out) {
  char* end = std::to_chars(out, out + 12, value).ptr;
  *end = ' ';
  return static_cast<size_t>(end - out) + 1;
}
// A float with four decimals and its blank: "1.5000 ".
size_t FormatFloatWord(float value, char* out);
// A string between quotes and its blank; the format has no escape, so a quote inside
// becomes an apostrophe. The text ends at `length` or its end, cut at a token's size.
size_t FormatQuotedWord(const char* text, size_t length, char* out);
// A key name and its blank: as one word where the tokenizer reads it back as one, else quoted.
size_t FormatNameWord(const char* text, char* out);
// A typed id of no country as ScriptIdNode writes it: "{ type = 4712 id = 12 } ".
inline constexpr size_t kScriptIdBlockSize = 4 * kScriptIdTextRoom + 32;
size_t FormatIdBlockWord(uint32_t type, uint32_t id, char* out);
// A token id's text with its blank where one follows (keywords, punctuation); ids below
// kKeywordIdCount other than the line end. At least kScriptIdTextRoom bytes may be read
// from its start, so a short one is copied in one fixed-size move.
const std::string& ScriptIdText(uint32_t id);
// The same followed by the equals sign's, for ids below kKeywordIdCount.
const std::string& ScriptIdEqualsText(uint32_t id);
// A line end (CR LF, or LF) and `units` indent units.
size_t FormatLineStart(bool crlf, int units, char* out);
// A block writes its children on lines below this indent...
inline constexpr int kScriptLineIndents = 3;
// ...when it has more than three and the first is no value.
inline bool BlockWritesLines(int indent, size_t children, bool firstIsValue) {
  return indent < kScriptLineIndents && children > 3 && !firstIsValue;
}

// A value kept as the text its nodes would write (built by ScriptPackedText), with the
// places where its blocks break into lines: a break in a block at depth d (the value being
// depth 0) is a line end only when written at an indent below kScriptLineIndents - d. A preference block of
// thousands of values is then one node written in a few copies. It never changes, so
// copies share it.
// A piece of memory packed texts are cut from (a saved game holds thousands), freed when the
// last node in it and the builder let go.
struct ScriptPackedChunk;

class ScriptPackedNode : public ScriptNode {
 public:
  // The break offsets are those of block depth 0, of depth 1 and of depth 2, each in text
  // order: a write reads only those of the depths it breaks at.
  // `data` holds the text, then from the next multiple of 4 the offsets; it lies in
  // `chunk`, which the node holds.
  ScriptPackedNode(uint32_t nodeKind, ScriptPackedChunk* chunk, const char* data, size_t length,
                   const uint32_t (&breaks)[kScriptLineIndents]);
  ~ScriptPackedNode() override;
  // A keyword value is no value node either.
  bool IsValue() const override { return kind != SNK_KEYWORD; }
  int32_t Write(ScriptFileRef& file, int indent) override;
  ScriptNode* Clone() const override { return const_cast<ScriptPackedNode*>(this); }
  // The text without its line breaks.
  std::string_view GetText() const { return {data_, length_}; }
  // From now on the text as last written (line ends and indents in place) is kept and
  // written again in one piece at the same indent: for a value written unchanged save
  // after save.
  void KeepWrittenText();

 private:
  const uint32_t* Offsets() const { return reinterpret_cast<const uint32_t*>(data_ + ((length_ + 3) & ~size_t{3})); }
  // The text with its line breaks at `indent`, handed to put(text, length) in pieces.
  template <class Put>
  int32_t WriteBroken(bool crlf, int indent, Put put) const;

  struct Written {
    std::string text;
    int indent = -1;
    bool crlf = false;
  };
  std::unique_ptr<Written> written_;

  ScriptPackedChunk* chunk_;
  const char* data_;
  size_t length_;
  uint32_t breaks_[kScriptLineIndents];
  uint32_t breakTotal_;
};

// Renders a value straight into the packed form, piece by piece in the order the nodes
// would write it: what a tree of ScriptIntNode, ScriptBlockNode... would write, without
// building the tree. Each child of a block is put between BeginChild and EndChild.
class ScriptPackedText {
 public:
  ScriptPackedText() = default;
  ~ScriptPackedText();
  ScriptPackedText(const ScriptPackedText&) = delete;
  ScriptPackedText& operator=(const ScriptPackedText&) = delete;

  void Int(int32_t value) { length_ += FormatIntWord(value, Room(16)); }
  // The whole number of a number token's text, as Int(TextToInt(text)) writes it.
  void IntText(const char* text) {
    if (!ShortIntText(text)) IntSlow(text);
  }
  // IntText for a text already in the form to_chars gives ('-', no leading zero, nine
  // digits at most: most are); false, writing nothing, for any other.
  bool ShortIntText(const char* text) {
    const char* digits = text + (*text == '-');
    size_t n = 0;
    while (n < 10 && static_cast<unsigned>(digits[n] - '0') <= 9) ++n;
    if (n == 0 || n > 9 || digits[n] != '\0' || (digits[0] == '0' && (n > 1 || digits != text))) return false;
    n += static_cast<size_t>(digits - text);
    char* out = Room(16);
    std::memcpy(out, text, n);
    out[n] = ' ';
    length_ += n + 1;
    return true;
  }
  // For a token's text (its sixteen first bytes readable whatever its length):
  // a number as IntText or FloatText writes it, giving its node kind (SNK_INT or SNK_FLOAT),
  uint32_t NumberToken(const char* text) {
    if (uint32_t kind = ShortNumber(text)) return kind;
    return NumberSlow(text);
  }
  // ShortIntText,
  bool ShortIntToken(const char* text) { return ShortNumber(text, false) != 0; }
  // String,
  void StringToken(const char* text) {
    if (!ShortString(text)) String(text);
  }
  // and Name.
  void NameToken(const char* text) {
    if (!ShortName(text)) Name(text);
  }
  void Float(float value) { length_ += FormatFloatWord(value, Room(kScriptWordSize)); }
  // The number with a point of a number token's text, as Float(atof(text)) writes it.
  void FloatText(const char* text);
  // As ScriptStringNode.
  void String(const char* text) { length_ += FormatQuotedWord(text, SIZE_MAX, Room(kScriptWordSize)); }
  // As ScriptKeywordNode, by id or by name.
  void Keyword(uint32_t id) { Append(ids_[id]); }
  void Name(const char* text) { length_ += FormatNameWord(text, Room(kScriptWordSize)); }
  // Between the key and the value of an assignment.
  void Equals() { Append(ids_[TOK_EQUALS]); }
  // Keyword(id) and Equals() in one.
  void KeywordEquals(uint32_t id) { Append(keyEquals_[id]); }
  void OpenBlock() {
    Append(ids_[TOK_OPEN_BRACE]);
    frames_.push_back(Frame{0, false, static_cast<uint32_t>(frames_.size()), {}});
  }
  void CloseBlock();
  void BeginChild(bool isValue) {
    Frame& frame = frames_.back();
    if (frame.children != 0) return;
    // Breaks are kept only for a block that writes lines at some indent.
    frame.lines = BlockWritesLines(static_cast<int>(frame.depth), 4, isValue);
    if (frame.lines) frame.held[0] = static_cast<uint32_t>(length_);
  }
  void EndChild() {
    Frame& frame = frames_.back();
    ++frame.children;
    if (frame.lines) Mark(frame);
  }
  // Whether the open block keeps no line breaks: its first child was a value (or it has
  // none yet and the next is one).
  bool KeepsNoBreaks() const { return !frames_.back().lines; }
  // Plain values of such a block written straight into Room's memory: `length` bytes
  // and `count` children, after its first child.
  void Values(size_t length, uint32_t count) {
    length_ += length;
    frames_.back().children += count;
  }
  // Adds n bytes written into Room's memory to the text.
  void Commit(size_t n) { length_ += n; }
  // Room for n more bytes of text, at the end of the text so far.
  char* Room(size_t n) {
    if (length_ + n > capacity_) Grow(n);
    return text_ + length_;
  }
  // The length of the text so far, and going back to it: a value written ahead of knowing
  // that it is one is taken back (no block may have been opened or closed since).
  size_t Length() const { return length_; }
  std::string_view TextSince(size_t length) const { return {text_ + length, length_ - length}; }
  void TakeBack(size_t length) { length_ = length; }
  // The text so far as a node; the builder starts over.
  ScriptPackedNode* Take(uint32_t nodeKind);

 private:
  struct Frame {
    uint32_t children;
    bool lines;  // the breaks are kept while the block may still write lines
    uint32_t depth;
    // Its first breaks, kept back until a fourth child shows it writes lines. No other
    // block of its depth can break in between, so each depth's breaks stay in text order.
    uint32_t held[4];
  };
  // The text is built in the memory the node keeps: no copy.
  void Grow(size_t n);
  void Append(const std::string& s) {
    char* out = Room(s.size() + kScriptIdTextRoom);
    if (s.size() <= kScriptIdTextRoom)
      std::memcpy(out, s.data(), kScriptIdTextRoom);
    else
      std::memcpy(out, s.data(), s.size());
    length_ += s.size();
  }
  void IntSlow(const char* text);
  uint32_t NumberSlow(const char* text);

  // A token's text is read sixteen bytes at a time (its store was one such move): a text
  // ending within them that is already in the written form is copied as it stands.
  // SNK_INT or SNK_FLOAT when written (a whole number as to_chars gives it, or one with a
  // point: 1 to 3 whole digits, no leading zero but a single one, four decimals), else 0.
  uint32_t ShortNumber(const char* text, bool floats = true) {
    Bytes16 v;
    std::memcpy(&v, text, 16);
    const uint32_t zeros = ByteMask(v == 0);
    if (zeros == 0) return 0;
    const uint32_t n = static_cast<uint32_t>(__builtin_ctz(zeros));
    const uint32_t used = (1u << n) - 1;
    const uint32_t digits = ByteMask((v >= '0') & (v <= '9')) & used;
    const uint32_t minus = v[0] == '-';
    const uint32_t first = v[minus];
    if (digits == (used & ~minus)) {
      if (n - minus - 1 > 8 || (first == '0' && (n > 1))) return 0;
    } else {
      // n - 5 is the point's place; an unsigned wrap fails the tests below.
      const uint32_t point = n - 5;
      if (!floats || point - minus - 1 > 2 || (ByteMask(v == '.') & used) != (1u << point) ||
          digits != (used & ~minus & ~(1u << point)) || (first == '0' && point - minus > 1))
        return 0;
    }
    char* out = Room(16);
    std::memcpy(out, &v, 16);
    out[n] = ' ';
    length_ += n + 1;
    return digits == (used & ~minus) ? SNK_INT : SNK_FLOAT;
  }
  // Name's text when it ends within sixteen bytes and is one word; false, writing nothing,
  // else. A word holds no blank, no mark that is a token by itself (the quote aside: it
  // turns into an apostrophe) and no comment or directive mark.
  bool ShortName(const char* text) {
    Bytes16 v;
    std::memcpy(&v, text, 16);
    const uint32_t zeros = ByteMask(v == 0);
    if (zeros == 0) return false;
    const uint32_t n = static_cast<uint32_t>(__builtin_ctz(zeros));
    const Mask16 other = (v == ' ') | ((v - 9) <= 4) | (v == '=') | (v == '{') | (v == '}') |
                         (v == '(') | (v == ')') | (v == ',') | (v == '#') | (v == ';') | (v == '!') | (v == 0xA4);
    if (n == 0 || (ByteMask(other) & ((1u << n) - 1)) != 0) return false;
    v += __builtin_bit_cast(Bytes16, v == '"') & static_cast<unsigned char>('\'' - '"');
    char* out = Room(32);
    std::memcpy(out, &v, 16);
    out[n] = ' ';
    length_ += n + 1;
    return true;
  }
  // String's text when it ends within sixteen bytes; false, writing nothing, else.
  bool ShortString(const char* text) {
    Bytes16 v;
    std::memcpy(&v, text, 16);
    const uint32_t zeros = ByteMask(v == 0);
    if (zeros == 0) return false;
    const uint32_t n = static_cast<uint32_t>(__builtin_ctz(zeros));
    v += __builtin_bit_cast(Bytes16, v == '"') & static_cast<unsigned char>('\'' - '"');
    char* out = Room(32);
    out[0] = '"';
    std::memcpy(out + 1, &v, 16);
    out[n + 1] = '"';
    out[n + 2] = ' ';
    length_ += n + 3;
    return true;
  }
  void Mark(Frame& frame) {
    if (frame.children < 4)
      frame.held[frame.children] = static_cast<uint32_t>(length_);
    else
      MarkLine(frame);
  }
  void MarkLine(Frame& frame);

  const std::string* ids_ = &ScriptIdText(0);
  const std::string* keyEquals_ = &ScriptIdEqualsText(0);
  ScriptPackedChunk* chunk_ = nullptr;  // held while texts are cut from it
  char* text_ = nullptr;                // the value's start in it
  size_t capacity_ = 0;
  size_t length_ = 0;
  std::vector<uint32_t> breaks_[kScriptLineIndents];  // the offsets of each depth
  std::vector<Frame> frames_;
};
