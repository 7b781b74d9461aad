#pragma once
// The reference-counted tree from which saved games and other script files are
// written. Each object builds a small tree (a block of assignments whose values are
// numbers, names, strings or further blocks); the root writes itself to a ScriptFile.
//
// A holder (a block's child list, an assignment, a caller keeping a node) calls AddRef;
// Release destroys the node once no holder is left, so a node nobody holds dies at its
// first Release.
#include <cstdint>
#include <vector>

#include "core/List.h"
#include "core/NodePool.h"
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
