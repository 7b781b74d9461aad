#pragma once
// A block's children written to the file as a writer makes them, instead of kept in a tree
// until the whole block is done: a saved game's country records are most of its bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ScriptNode.h"
#include "core/TypedId.h"

class ScriptFile;

// A block's text as a stream last wrote it, kept with the bytes of what it was made from and
// the indent and line ends it was written with: written again as it stands while all of them
// stay the same.
class ScriptKeptBlock {
 public:
  // The next write makes the text anew.
  void Forget() {
    made_.clear();
    text_.clear();
    indent_ = -1;
  }

 private:
  friend class ScriptBlockStream;
  std::string made_;
  std::string text_;
  int indent_ = -1;
  bool crlf_ = false;
};

// What a writer writes, as bytes, taken through the calls a sink takes: each call's kind and
// key, then its values (a country with the tag it is written by now, an area by its name).
// Records of the same bytes write the same text, so a block's last text serves while they stay.
class WrittenValues {
 public:
  // The kinds of call; a writer's own kinds (its lists, which each put their length first)
  // are numbered from kFirstOther on.
  enum Kind : uint32_t { kFloat = 1, kInt, kWord, kString, kId, kMany, kBlock, kEnd, kFirstOther = 64 };

  void Clear() { size_ = 0; }
  std::string_view Bytes() const { return {data_.get(), size_}; }

  // As the sink's calls of the same names.
  void AddFloat(uint32_t key, float value) {
    Call(kFloat, key);
    Put(value);
  }
  void AddInt(uint32_t key, int32_t value) {
    Call(kInt, key);
    Put(value);
  }
  void AddWord(uint32_t key, uint32_t word) {
    Call(kWord, key);
    Put(word);
  }
  void AddString(uint32_t key, const char* text) {
    Call(kString, key);
    PutText(text);
  }
  // A country's id with the tag it is written by now.
  void AddId(uint32_t key, const TypedId& id);
  void WillHoldMany() { Call(kMany, 0); }
  template <class Write>
  void AddBlock(uint32_t key, Write&& write) {
    Call(kBlock, key);
    write(*this);
    Call(kEnd, 0);
  }

  // A call of any kind; its values follow.
  void Call(uint32_t kind, uint32_t key) { Put(uint64_t{kind} << 32 | key); }
  // By value: what is put may lie unaligned in a packed record.
  template <class T>
  void Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (size_ + sizeof(T) > capacity_) Grow(sizeof(T));
    std::memcpy(data_.get() + size_, &value, sizeof(T));
    size_ += sizeof(T);
  }
  // Its length, then its bytes; a missing text is told from an empty one.
  void PutText(const char* text);

 private:
  void Grow(size_t n);

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Where the children of a block go: into a block node (ScriptBlockSink) or straight to a
// file (ScriptBlockStream). A record written through one serves both.
class ScriptChildSink {
 public:
  virtual ~ScriptChildSink() = default;
  // Holds the node (a missing node stands as none).
  virtual void AddChild(ScriptNode* node) = 0;
  // Every child of the block, in order; the block is let go (one nobody holds dies).
  void AddChildrenOf(ScriptBlockNode* block);
  // key = number, as an assignment of a ScriptIntNode or ScriptFloatNode.
  virtual void AddInt(uint32_t key, int32_t value);
  virtual void AddFloat(uint32_t key, float value);
  // key = word, as an assignment of a ScriptKeywordNode of that keyword id.
  virtual void AddWord(uint32_t key, uint32_t word);
  // key = "text", as an assignment of a ScriptStringNode.
  virtual void AddString(uint32_t key, const char* text);
  // key = id, as an assignment of a ScriptIdNode.
  virtual void AddId(uint32_t key, const TypedId& id);
  // A keyword alone, as a ScriptKeywordNode of that id (a block of words, not of assignments).
  virtual void AddKeyword(uint32_t word);
  // key = { the numbers }, as an assignment of a block of ScriptIntNodes (kept as one
  // ScriptIntListNode).
  virtual void AddInts(uint32_t key, const int32_t* values, size_t count);
  // key = { the children write(sink) adds }, as an assignment of a block node holding them:
  // where the block's form is known they go straight to the file, none kept.
  template <class Write>
  void AddBlock(uint32_t key, Write&& write) {
    AddBlockOf(key, [](void* w, ScriptChildSink& sink) { (*static_cast<std::remove_reference_t<Write>*>(w))(sink); },
               &write);
  }
  virtual void AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context);
  // id = { the children write(sink) adds }, the key a ScriptIdNode (a country by its tag).
  template <class Write>
  void AddIdBlock(const TypedId& key, Write&& write) {
    AddIdBlockOf(
        key, [](void* w, ScriptChildSink& sink) { (*static_cast<std::remove_reference_t<Write>*>(w))(sink); },
        &write);
  }
  virtual void AddIdBlockOf(const TypedId& key, void (*write)(void*, ScriptChildSink&), void* context);
  // AddBlock for a block that mostly writes the same save after save: a stream writes the text
  // kept in `kept` again while `made` (the bytes of everything the block's text depends on)
  // is what it was made from, else writes the block and keeps its text. Other sinks take the
  // block as AddBlock does.
  template <class Write>
  void AddKeptBlock(uint32_t key, ScriptKeptBlock& kept, std::string_view made, Write&& write) {
    AddKeptBlockOf(
        key, kept, made,
        [](void* w, ScriptChildSink& sink) { (*static_cast<std::remove_reference_t<Write>*>(w))(sink); },
        &write);
  }
  // AddKeptBlock for a record with one writer for both uses, write(sink): its bytes are taken
  // through WrittenValues, its text through this sink.
  template <class Write>
  void AddKeptRecord(uint32_t key, ScriptKeptBlock& kept, Write&& write) {
    thread_local WrittenValues values;
    values.Clear();
    write(values);
    AddKeptBlock(key, kept, values.Bytes(), write);
  }
  virtual void AddKeptBlockOf(uint32_t key, ScriptKeptBlock&, std::string_view,
                              void (*write)(void*, ScriptChildSink&), void* context) {
    AddBlockOf(key, write, context);
  }
  // Told before the first child: the block gets more than three children and the first is
  // no value, so its form is known at once.
  virtual void WillHoldMany() {}
};

// key = { take(value) for each value of the list }, as AddInts writes it.
template <class T, class Take>
void AddListInts(ScriptChildSink& sink, uint32_t key, const List<T>& list, Take take) {
  // Kept for the next list: a saved game writes thousands.
  thread_local std::vector<int32_t> values;
  values.clear();
  for (const ListNode<T>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) values.push_back(take(n->value));
  sink.AddInts(key, values.data(), values.size());
}

// The children kept by a block node.
class ScriptBlockSink final : public ScriptChildSink {
 public:
  explicit ScriptBlockSink(ScriptBlockNode& block) : block_(block) {}
  void AddChild(ScriptNode* node) override { block_.AddChild(node); }

 private:
  ScriptBlockNode& block_;
};

// A new block node holding the children write(sink) adds.
template <class Write>
ScriptBlockNode* BlockOf(Write&& write) {
  auto* block = new ScriptBlockNode;
  ScriptBlockSink sink(*block);
  write(static_cast<ScriptChildSink&>(sink));
  return block;
}

// A block's value with the text ScriptBlockNode::Write(file, indent) gives for the same
// children, none of them kept: each is written as it is added. A child's text is the same
// whether the block writes lines or not, so up to three are written with the output held
// and the line starts put between them once a fourth shows the block writes lines.
class ScriptBlockStream final : public ScriptChildSink {
 public:
  // Writes the opening brace.
  ScriptBlockStream(ScriptFileRef& file, int indent);
  ~ScriptBlockStream() override;
  ScriptBlockStream(const ScriptBlockStream&) = delete;
  ScriptBlockStream& operator=(const ScriptBlockStream&) = delete;

  void AddChild(ScriptNode* node) override;
  // Written as their nodes would be, without making them.
  void AddInt(uint32_t key, int32_t value) override;
  void AddFloat(uint32_t key, float value) override;
  void AddWord(uint32_t key, uint32_t word) override;
  void AddString(uint32_t key, const char* text) override;
  void AddId(uint32_t key, const TypedId& id) override;
  void AddKeyword(uint32_t word) override;
  void AddInts(uint32_t key, const int32_t* values, size_t count) override;
  // The block streamed in its turn, one indent deeper.
  void AddBlockOf(uint32_t key, void (*write)(void*, ScriptChildSink&), void* context) override;
  void AddIdBlockOf(const TypedId& key, void (*write)(void*, ScriptChildSink&), void* context) override;
  void AddKeptBlockOf(uint32_t key, ScriptKeptBlock& kept, std::string_view made,
                      void (*write)(void*, ScriptChildSink&), void* context) override;
  void WillHoldMany() override {
    if (!decided_ && held_ == 0) Decide(BlockWritesLines(indent_, 4, false));
  }
  // Writes the closing brace: 0, or the first failure (-2) of any write, after which
  // nothing more was written.
  int32_t Close();

 private:
  void Decide(bool lines);
  // Before a child: settles the block's form once a fourth child comes.
  void BeginChild() {
    if (!decided_ && held_ == 3) Decide(true);
  }
  // After a child: its end kept while undecided, else the line start where there are lines.
  void EndChild();
  void Put(const char* text, size_t length);
  void PutId(uint32_t id);
  // Room for key = value and a line start, with the key's text in it (nullptr: the node
  // is written instead, for a key beyond the keyword table or once a write failed).
  char* KeyRoom(uint32_t key, size_t* length);
  // The assignment formatted in KeyRoom's room, and the line start after it.
  void CommitAssignment(char* room, size_t length);
  // KeyRoom for the common case, made without a call (so the numbers' writers need save no
  // registers): the block's form settled, a short key of the table and room in the gathered
  // output. nullptr, nothing done, for any other: the writer then takes its general way.
  char* QuickKeyRoom(uint32_t key, size_t* length);
  // CommitAssignment after QuickKeyRoom.
  void CommitQuickAssignment(char* room, size_t length);
  void AddIntGenerally(uint32_t key, int32_t value);
  void AddFloatGenerally(uint32_t key, float value);
  void AddWordGenerally(uint32_t key, uint32_t word);
  // key = { the block write adds }, the key's text already gathered.
  void StreamBlock(void (*write)(void*, ScriptChildSink&), void* context);

  ScriptFileRef& file_;
  // The file as it was when the stream began: it stays open while the stream lives.
  ScriptFile* const out_;
  int indent_;
  int32_t result_ = 0;
  bool decided_ = false;
  bool lines_ = false;
  bool closed_ = false;
  bool holding_ = false;
  size_t held_ = 0;
  // Where the line starts go should the block write lines: after the brace and after each
  // child written so far.
  size_t places_[4] = {};
  size_t lineLength_ = 0;
  char lineStart_[kScriptWordSize];
};
