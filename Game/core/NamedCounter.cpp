#include "core/NamedCounter.h"

#include <cstdlib>
#include <cstring>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

struct CutName {
  explicit CutName(const char* name) { CopyString(name ? name : "", text); }
  char text[sizeof NamedCounter::name];
};

// Text that is neither keyword goes through atoi, so a word without leading digits counts as 0.
int32_t CounterValue(const Token& value) {
  if (value.id == KW_yes) return 1;
  if (value.id == KW_no) return 0;
  return std::atoi(value.text);
}

}  // namespace

NamedCounter* NamedCounterDictionary::CreateValue(const char* name, int32_t value) {
  if (!name || !*name) {
    unnamed.value = static_cast<int16_t>(value);
    return &unnamed;
  }
  auto* record = new NamedCounter{};
  CopyString(name ? name : "", record->name);
  record->value = static_cast<int16_t>(value);
  // Outside bulk mode, a record already held under this name is deleted here through
  // ReleaseDuplicate, and earlier pointers to it dangle.
  Insert(record->name, record);
  return record;
}

void NamedCounterDictionary::AssignFrom(const NamedCounterDictionary& other) {
  if (this == &other) return;
  ClearAll();
  unnamed.value = other.unnamed.value;
  // As a block is read: gathered, then sorted once.
  BeginBulk();
  other.ForEach([this](NamedCounter* record) {
    if (record) CreateValue(record->name, record->value);
  });
  Build();
}

NamedCounter* NamedCounterDictionary::FindOrCreate(const char* name, int32_t initial, bool* created) {
  CutName key(name);
  // An empty name resolves to the unnamed record, so it never counts as created.
  NamedCounter* record = key.text[0] ? Find(key.text) : &unnamed;
  *created = record == nullptr;
  return record ? record : CreateValue(key.text, initial);
}

void NamedCounterDictionary::SetValue(const char* name, int32_t value) {
  bool created;
  FindOrCreate(name, value, &created)->value = static_cast<int16_t>(value);
}

void NamedCounterDictionary::AddValue(const char* name, int32_t delta) {
  bool created;
  NamedCounter* record = FindOrCreate(name, delta, &created);
  // A new record already starts at delta: adding 3 to an unknown name gives 3, not 6. Sums beyond
  // 16 bits wrap, 32767 + 1 giving -32768.
  if (!created) record->value = static_cast<int16_t>(record->value + delta);
}

void NamedCounterDictionary::ResetValue(const char* name) { SetValue(name, 0); }

bool NamedCounterDictionary::IsSet(const char* name) {
  bool created;
  return FindOrCreate(name, 0, &created)->value > 0;
}

bool NamedCounterDictionary::IsAtLeast(const char* name, int32_t v) {
  bool created;
  NamedCounter* record = FindOrCreate(name, 0, &created);
  // With v = 0 an unknown name fails the first time and passes the next, since the record then
  // exists.
  return !created && record->value >= v;
}

bool NamedCounterDictionary::Contains(const char* name) const {
  CutName key(name);
  return Find(key.text) != nullptr;
}

int32_t NamedCounterDictionary::Read(ScriptReader& reader) {
  BeginBulk();
  for (;;) {
    int32_t r = reader.ReadAssignment();
    // A brace where a value or '=' belongs still opens or closes a block, so that the
    // caller's reading stays in step with the file.
    uint32_t taken = r == 1 ? reader.value.id : r == -2 ? reader.file->current.id : TOK_NONE;
    if (taken == TOK_CLOSE_BRACE) {
      Build();
      return 0;
    }
    if (taken == TOK_OPEN_BRACE) {
      if (!SkipBlock(reader.file)) break;
      continue;
    }
    if (r == 1) {
      CutName name(reader.key.text);
      int32_t value = CounterValue(reader.value);
      if (!name.text[0]) continue;  // no key to file it under
      // A name already in the tree keeps its record: a second one would replace it
      // there without being freed.
      if (NamedCounter* held = Find(name.text)) {
        held->value = static_cast<int16_t>(value);
        continue;
      }
      auto* record = new NamedCounter{};
      CopyString(name.text, record->name);
      record->value = static_cast<int16_t>(value);
      // Find does not see records collected since BeginBulk: a name repeated in the block gets
      // two, and Build keeps the last and deletes the other.
      Insert(record->name, record);
      continue;
    }
    if (r == 0) {
      reader.file->Next();
      Build();
      return 0;
    }
    if (r == -1) break;
    // -2: a key without '='; both are consumed, go on with what follows.
  }
  // Needed on failure too: otherwise the dictionary stays in bulk mode and the records read so far
  // cannot be found.
  Build();
  return -1;
}

ScriptBlockNode* NamedCounterDictionary::ToScriptNode(bool withoutZeros) const {
  auto* block = new ScriptBlockNode;
  ForEach([block, withoutZeros](NamedCounter* record) {
    if (record->name[0] && !(withoutZeros && record->value == 0))
      block->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode(record->name), new ScriptIntNode(record->value)));
  });
  return block;
}
