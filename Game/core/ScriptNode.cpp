#include "core/ScriptNode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptFile.h"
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
// WriteTokenText), so writing one is a single copy.
struct IdTexts {
  std::array<std::string, kKeywordIdCount> texts;
  IdTexts() {
    for (uint32_t id = 0; id < kKeywordIdCount; ++id) {
      const char* text = TokenText(id);
      std::string& t = texts[id];
      t.assign(text ? text : "", std::min(std::strlen(text ? text : ""), static_cast<size_t>(Token::kMaxText)));
      const bool alone = id == TOK_QUOTE || (id >= TOK_NAME && id <= TOK_BLANK);
      if (!alone) t += ' ';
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
  return file.file->Put(t.data(), t.size());
}

// A number or other text followed by its blank, in one copy (at most kMaxText).
int32_t WriteWord(ScriptFileRef& file, char* text, size_t length) {
  if (!file.file || !file.file->file) return -2;
  text[length] = ' ';
  return file.file->Put(text, length + 1);
}

// The format has no escape: a quote would end the string early.
std::string WithoutQuotes(const char* text) {
  std::string s = text ? text : "";
  for (auto& c : s)
    if (c == '"') c = '\'';
  return s;
}

// A name token, quotes turned into apostrophes (copied only when there is one).
int32_t WriteName(ScriptFileRef& file, const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  if (!std::memchr(text, '"', length)) return WriteTokenText(file, TOK_NAME, text, length);
  const std::string plain = WithoutQuotes(text);
  return WriteTokenText(file, TOK_NAME, plain.data(), plain.size());
}

int32_t WriteQuoted(ScriptFileRef& file, const char* text) {
  if (int32_t r = WriteId(file, TOK_QUOTE)) return r;
  if (int32_t r = WriteName(file, text)) return r;
  if (int32_t r = WriteId(file, TOK_QUOTE)) return r;
  return WriteId(file, TOK_BLANK);
}

// True when the tokenizer reads the text back as this one word once its quotes are
// apostrophes.
bool IsPlainWord(const char* text) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c == '"') continue;
    if (CharClass(c) != TOK_NONE || c == ' ' || (c >= '\t' && c <= '\r')) return false;
  }
  return true;
}

}  // namespace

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
  return WriteWord(file, text, static_cast<size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

int32_t ScriptFloatNode::Write(ScriptFileRef& file, int) {
  char text[Token::kMaxText + 2];
  return WriteWord(file, text, FormatFloatText(value, text));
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

int32_t ScriptStringNode::Write(ScriptFileRef& file, int) { return WriteQuoted(file, text); }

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
  bool lines = indent < 3 && children.GetCount() > 3 && !(first && first->IsValue());
  // A line end and the indentation units, in one copy while the line is not too deep.
  const std::string& indentUnit = Texts().texts[TOK_INDENT];
  char lineStart[2 + 16 * 8];
  size_t lineLength = 0;
  if (lines && file.file && (indent + 1) * indentUnit.size() <= sizeof lineStart - 2) {
    if (file.file->crlf) lineStart[lineLength++] = '\r';
    lineStart[lineLength++] = '\n';
    for (int i = 0; i < indent + 1; ++i, lineLength += indentUnit.size())
      std::memcpy(lineStart + lineLength, indentUnit.data(), indentUnit.size());
  }
  auto newLine = [&]() -> int32_t {
    if (lineLength) return file.file->file ? file.file->Put(lineStart, lineLength) : -2;
    if (int32_t r = WriteId(file, TOK_LINE_END)) return r;
    for (int i = 0; i < indent + 1; ++i)
      if (int32_t r = WriteTokenText(file, TOK_INDENT, indentUnit.data(), indentUnit.size())) return r;
    return 0;
  };
  if (lines)
    if (int32_t r = newLine()) return r;
  for (auto it = children.Begin(); it.IsValid();) {
    // The next child is fetched while this one is written: the tree is far larger than
    // the caches.
    if (ListNode<ScriptNode*>* next = it.GetNode()->next) __builtin_prefetch(next->value);
    ScriptNode* child = it.Next().Get();
    if (child)
      if (int32_t r = child->Write(file, indent + 1)) return r;
    if (lines)
      if (int32_t r = newLine()) return r;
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
    n = static_cast<size_t>(std::to_chars(text + n, text + sizeof text, v).ptr - text);
    text[n++] = ' ';
  }
  if (n)
    if (int32_t r = file->Put(text, n)) return r;
  return WriteId(file, TOK_CLOSE_BRACE);
}

ScriptKeywordNode::ScriptKeywordNode(const char* name) : ScriptNode(SNK_KEYWORD), keyword(0), text(CopyText(name)) {}

ScriptKeywordNode::~ScriptKeywordNode() { FreeText(text); }

int32_t ScriptKeywordNode::Write(ScriptFileRef& file, int) {
  if (!text) return WriteId(file, keyword);
  if (!IsPlainWord(text)) return WriteQuoted(file, text);
  if (int32_t r = WriteName(file, text)) return r;
  return WriteId(file, TOK_BLANK);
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
  char number[16];
  if (int32_t r = WriteId(file, TOK_OPEN_BRACE)) return r;
  if (int32_t r = WriteId(file, KW_type)) return r;
  if (int32_t r = WriteId(file, TOK_EQUALS)) return r;
  std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(id.type));
  if (int32_t r = WriteToken(file, Token(TOK_NUMBER, number))) return r;
  if (int32_t r = WriteId(file, KW_id)) return r;
  if (int32_t r = WriteId(file, TOK_EQUALS)) return r;
  std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(id.id));
  if (int32_t r = WriteToken(file, Token(TOK_NUMBER, number))) return r;
  return WriteId(file, TOK_CLOSE_BRACE);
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
