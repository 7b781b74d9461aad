#include "core/ScriptNode.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/Token.h"
#include "core/TokenWriter.h"

namespace {

char* CopyText(const char* text) {
  if (!text) text = "";
  size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

int32_t WriteId(ScriptFileRef& file, uint32_t id) {
  const char* text = TokenText(id);
  if (!text) text = "";
  return WriteTokenText(file, id, text, std::strlen(text));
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
  char text[Token::kMaxText + 1];
  return WriteTokenText(file, TOK_NUMBER, text, FormatIntText(value, text));
}

int32_t ScriptFloatNode::Write(ScriptFileRef& file, int) {
  char text[Token::kMaxText + 1];
  return WriteTokenText(file, TOK_FLOAT, text, FormatFloatText(value, text));
}
int32_t ScriptBoolNode::Write(ScriptFileRef& file, int) { return WriteToken(file, Token::FromBool(value)); }

ScriptStringNode::ScriptStringNode(const char* t) : ScriptValueNode(SNK_STRING), text(CopyText(t)) {}

ScriptStringNode::~ScriptStringNode() { delete[] text; }

void ScriptStringNode::SetString(const char* newText) {
  char* copy = CopyText(newText);  // before freeing: newText may be our own text
  delete[] text;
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
  const char* indentUnit = TokenText(TOK_INDENT);
  const size_t indentLength = std::strlen(indentUnit);
  auto newLine = [&]() -> int32_t {
    if (int32_t r = WriteId(file, TOK_LINE_END)) return r;
    for (int i = 0; i < indent + 1; ++i)
      if (int32_t r = WriteTokenText(file, TOK_INDENT, indentUnit, indentLength)) return r;
    return 0;
  };
  if (lines)
    if (int32_t r = newLine()) return r;
  for (auto it = children.Begin(); it.IsValid();) {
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

ScriptKeywordNode::ScriptKeywordNode(const char* name) : ScriptNode(SNK_KEYWORD), keyword(0), text(CopyText(name)) {}

ScriptKeywordNode::~ScriptKeywordNode() { delete[] text; }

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

ScriptAssignmentNode::ScriptAssignmentNode(uint32_t keywordId, ScriptNode* valueNode)
    : ScriptAssignmentNode(new ScriptKeywordNode(keywordId), valueNode) {}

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
