#include "country/PrefsBlock.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>

#include "core/CountryTagLookup.h"
#include "core/KeywordIds.h"
#include "core/List.h"
#include "core/NamedCounter.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "core/Token.h"
#include "country/CountryTag.h"
#include "military/MachineComparison.h"

ScriptBlockNode* PrefsBlock::ToScriptNode() const {
  return BlockOf([this](ScriptChildSink& record) { WriteRecord(record); });
}

namespace prefs {

// Any word other than yes counts as no, misspelt ones included.
bool YesNo(const Token& value) { return value.id == KW_yes; }
float Float(const Token& value) { return static_cast<float>(ParseFloat(value.text)); }
int32_t Int(const Token& value) { return TextToInt(value.text); }
bool OpensBlock(const Token& value) { return value.id == TOK_OPEN_BRACE; }

// With entries (5, 10) and (5, 20), country 5 gives 10 because the first match wins. The 0 for a
// country not listed can't be told from a stored 0.
int32_t FirstValue(const std::vector<CountryValue>& list, uint32_t country) {
  for (const CountryValue& e : list)
    if (e.country == country) return e.value;
  return 0;
}

namespace {

// The nested assignments of a list block; each() takes one key = value.
template <class Each>
void ReadEntries(ScriptReader& reader, Each&& each) {
  // The key and value are the reader's own current tokens, so a callback should take what it needs
  // from them before it returns.
  reader.ReadBlock(CutBlock::Keep, [&] { each(reader.key, reader.value); });
}

// Copies the live entries in list order; nodes marked deleted are still linked in the list and
// have to be skipped.
template <class T>
std::vector<T> Items(List<T>& list) {
  std::vector<T> items;
  for (ListNode<T>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) items.push_back(n->value);
  return items;
}

}  // namespace

void ReadProvinceTargets(ScriptReader& reader, std::vector<ProvinceTarget>& list) {
  // Clearing first means that a key given twice in a file leaves only its last block, not a mix of
  // both.
  list.clear();
  ReadEntries(reader, [&](const Token& key, const Token& value) {
    const int32_t province = TextToInt(key.text);
    // Only the key is checked; the value is stored as read, and a province named twice gets two
    // entries.
    if (IsProvinceId(province)) list.push_back({province, Int(value)});
  });
}

void ReadCountryValues(ScriptReader& reader, std::vector<CountryValue>& list) {
  list.clear();
  ReadEntries(reader, [&](const Token& key, const Token& value) {
    // Index 0 stands for no country here, so an unknown tag fails the condition and its entry is
    // passed over.
    if (const uint32_t country = FindCountryByTag(key.text)) list.push_back({country, Int(value)});
  });
}

void ReadCountryRatios(ScriptReader& reader, std::vector<CountryRatio>& list) {
  list.clear();
  ReadEntries(reader, [&](const Token& key, const Token& value) {
    if (const uint32_t country = FindCountryByTag(key.text)) list.push_back({country, Float(value)});
  });
}

void ReadTags(ScriptReader& reader, std::vector<uint32_t>& list) {
  List<uint32_t> read;
  reader.ReadTagList(read);
  list.clear();
  // Zero entries are left out, in line with the keyed lists, where country 0 means that the tag
  // was not found.
  for (uint32_t country : Items(read))
    if (country != 0) list.push_back(country);
}

void ReadInts(ScriptReader& reader, std::vector<int32_t>& list) {
  List<int32_t> read;
  reader.ReadIntList(read);
  list = Items(read);
}

void ReadProvinceIds(ScriptReader& reader, std::vector<int32_t>& list) {
  ReadInts(reader, list);
  // Filters after the reading, so the valid ids keep their order and duplicates stay.
  std::erase_if(list, [](int32_t id) { return !IsProvinceId(id); });
}

// Unlike the other readers this one adds to the list, so repeated blocks accumulate.
void AppendProvinceIds(ScriptReader& reader, std::vector<int32_t>& list) {
  std::vector<int32_t> read;
  ReadProvinceIds(reader, read);
  // Caps the list at kLastProvinceId entries. If that were 100 and the list held 98, the first 2
  // of 5 new ids would be added. The comparison comes first because the unsigned subtraction would
  // wrap to a huge room for a longer list.
  const size_t room = list.size() < static_cast<size_t>(kLastProvinceId) ? kLastProvinceId - list.size() : 0;
  list.insert(list.end(), read.begin(), read.begin() + static_cast<std::ptrdiff_t>(std::min(room, read.size())));
}

void ReadProvinceRatios(ScriptReader& reader, std::vector<ProvinceRatio>& list) {
  list.clear();
  ReadEntries(reader, [&](const Token& key, const Token& value) {
    const int32_t province = TextToInt(key.text);
    if (IsProvinceId(province)) list.push_back({province, Float(value)});
  });
}

// The caller supplies the type for the ids, as the text written by IdsNode holds only their
// numbers.
void ReadIds(ScriptReader& reader, uint16_t type, std::vector<TypedId>& list) {
  List<TypedId> read;
  reader.ReadIdList(type, read);
  list = Items(read);
}

// This group adds nodes straight to a block node; the overloads below take a sink, which may be a
// tree or a file.
void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value) {
  block->AddChild(new ScriptAssignmentNode(key, value));
}
void AddFloat(ScriptBlockNode* block, uint32_t key, float value) { Add(block, key, new ScriptFloatNode(value)); }
void AddInt(ScriptBlockNode* block, uint32_t key, int32_t value) { Add(block, key, new ScriptIntNode(value)); }
void AddYesNo(ScriptBlockNode* block, uint32_t key, bool value) { Add(block, key, new ScriptBoolNode(value)); }

void Add(ScriptChildSink* block, uint32_t key, ScriptNode* value) {
  block->AddChild(new ScriptAssignmentNode(key, value));
}
void AddFloat(ScriptChildSink* block, uint32_t key, float value) { block->AddFloat(key, value); }
void AddInt(ScriptChildSink* block, uint32_t key, int32_t value) { block->AddInt(key, value); }
void AddYesNo(ScriptChildSink* block, uint32_t key, bool value) {
  // A tree keeps the flag as a bool node, as its readers expect; the file has the same word.
  if (dynamic_cast<ScriptBlockSink*>(block))
    Add(block, key, new ScriptBoolNode(value));
  else
    block->AddWord(key, value ? KW_yes : KW_no);
}
void AddRecord(ScriptChildSink* block, uint32_t key, const PrefsBlock& record) {
  // The record writes itself into the sink opened for its block, so nested records go through the
  // same WriteRecord as outer ones.
  block->AddBlock(key, [&record](ScriptChildSink& sink) { record.WriteRecord(sink); });
}

void AddRecord(WrittenValues* block, uint32_t key, const PrefsBlock& record) {
  // The start and end marks keep a nested record's values apart from those of the block around it.
  block->Call(WrittenValues::kBlock, key);
  record.WriteValues(*block);
  block->Call(WrittenValues::kEnd, 0);
}

void AddProvinceTargets(ScriptChildSink* block, uint32_t key, const std::vector<ProvinceTarget>& list) {
  Add(block, key, ProvinceTargetsNode(list));
}
void AddProvinceTargets(WrittenValues* block, uint32_t key, const std::vector<ProvinceTarget>& list) {
  block->Call(kWrittenProvinceTargets, key);
  block->Put(list.size());
  for (const ProvinceTarget& e : list) {
    block->Put(e.province);
    block->Put(e.value);
  }
}
void AddProvinceRatios(ScriptChildSink* block, uint32_t key, const std::vector<ProvinceRatio>& list) {
  Add(block, key, ProvinceRatiosNode(list));
}
void AddProvinceRatios(WrittenValues* block, uint32_t key, const std::vector<ProvinceRatio>& list) {
  block->Call(kWrittenProvinceRatios, key);
  block->Put(list.size());
  for (const ProvinceRatio& e : list) {
    block->Put(e.province);
    block->Put(e.value);
  }
}
// The tag a keyed list writes for a country (TagEquals below).
void AddCountryValues(ScriptChildSink* block, uint32_t key, const std::vector<CountryValue>& list) {
  Add(block, key, CountryValuesNode(list));
}
void AddCountryValues(WrittenValues* block, uint32_t key, const std::vector<CountryValue>& list) {
  block->Call(kWrittenCountryValues, key);
  block->Put(list.size());
  for (const CountryValue& e : list) {
    block->PutText(GetCountryTagRecord(e.country).tag);
    block->Put(e.value);
  }
}
void AddCountryRatios(ScriptChildSink* block, uint32_t key, const std::vector<CountryRatio>& list) {
  Add(block, key, CountryRatiosNode(list));
}
void AddCountryRatios(WrittenValues* block, uint32_t key, const std::vector<CountryRatio>& list) {
  block->Call(kWrittenCountryRatios, key);
  block->Put(list.size());
  for (const CountryRatio& e : list) {
    block->PutText(GetCountryTagRecord(e.country).tag);
    block->Put(e.ratio);
  }
}
void AddTags(ScriptChildSink* block, uint32_t key, const std::vector<uint32_t>& list,
             const std::vector<std::string>* names) {
  Add(block, key, TagsNode(list, names));
}
void AddTags(WrittenValues* block, uint32_t key, const std::vector<uint32_t>& list,
             const std::vector<std::string>* names) {
  block->Call(kWrittenTags, key);
  block->Put(list.size());
  // As the id node writes a country: its tag, or its number without a tag table; an entry at 0
  // by its name.
  size_t named = 0;
  for (uint32_t country : list) {
    block->Put(country);
    if (country == 0 && names && named < names->size())
      block->PutText((*names)[named++].c_str());
    else
      block->PutText(CountryTagOfIndex(country));
  }
}
void AddInts(ScriptChildSink* block, uint32_t key, const std::vector<int32_t>& list) {
  Add(block, key, IntsNode(list));
}
void AddInts(WrittenValues* block, uint32_t key, const std::vector<int32_t>& list) {
  block->Call(kWrittenInts, key);
  block->Put(list.size());
  for (int32_t n : list) block->Put(n);
}
void AddIds(ScriptChildSink* block, uint32_t key, const std::vector<TypedId>& list) {
  Add(block, key, IdsNode(list));
}
void AddIds(WrittenValues* block, uint32_t key, const std::vector<TypedId>& list) {
  block->Call(kWrittenIds, key);
  block->Put(list.size());
  for (const TypedId& id : list) block->Put(id.id);
}
// The flags a trigger tested on the machine with authority are added there alone, with 0: the
// machines are compared without the flags at 0.
void AddFlags(ScriptChildSink* block, uint32_t key, const NamedCounterDictionary& flags) {
  Add(block, key, flags.ToScriptNode(MachineComparison::Active()));
}
void AddFlags(WrittenValues* block, uint32_t key, const NamedCounterDictionary& flags) {
  block->Call(kWrittenFlags, key);
  const bool withoutZeros = MachineComparison::Active();
  auto written = [withoutZeros](const NamedCounter* record) {
    return record->name[0] != 0 && !(withoutZeros && record->value == 0);
  };
  uint32_t count = 0;
  flags.ForEach([&](NamedCounter* record) { count += written(record); });
  block->Put(count);
  flags.ForEach([&](NamedCounter* record) {
    if (!written(record)) return;
    block->PutText(record->name);
    block->Put(record->value);
  });
}

namespace {

// The keyed lists are written as their text at once, one node for a whole list rather than
// three per entry: a country's preferences hold many. Its texts share the builder's memory.
ScriptPackedText& ListText() {
  // Each thread has its own builder, so lists built on different threads don't mix. On one thread
  // a list must be taken before the next is begun.
  thread_local ScriptPackedText text;
  return text;
}

// { key = value ... } with put(text, entry) writing an entry's key = value.
template <class Entry, class Put>
ScriptNode* KeyedListNode(const std::vector<Entry>& list, Put put) {
  // Province targets (12, 50) and (30, 5) come out as { 12 = 50 30 = 5 }. An empty list still
  // gives an opened and closed block.
  ScriptPackedText& text = ListText();
  text.OpenBlock();
  for (const Entry& e : list) {
    text.BeginChild(false);
    put(text, e);
    text.EndChild();
  }
  text.CloseBlock();
  return text.Take(SNK_BLOCK);
}

void NumberEquals(ScriptPackedText& text, int32_t n) {
  // The longest int32_t, -2147483648, takes 11 characters, so the limit of 12 can't be hit and the
  // terminator, which to_chars doesn't write, fits in the buffer.
  char key[16];
  *std::to_chars(key, key + 12, n).ptr = '\0';
  text.Name(key);
  text.Equals();
}

void TagEquals(ScriptPackedText& text, uint32_t country) {
  text.Name(GetCountryTagRecord(country).tag);
  text.Equals();
}

}  // namespace

ScriptNode* ProvinceTargetsNode(const std::vector<ProvinceTarget>& list) {
  return KeyedListNode(list, [](ScriptPackedText& text, const ProvinceTarget& e) {
    NumberEquals(text, e.province);
    text.Int(e.value);
  });
}

ScriptNode* ProvinceRatiosNode(const std::vector<ProvinceRatio>& list) {
  return KeyedListNode(list, [](ScriptPackedText& text, const ProvinceRatio& e) {
    NumberEquals(text, e.province);
    text.Float(e.value);
  });
}

ScriptNode* CountryValuesNode(const std::vector<CountryValue>& list) {
  return KeyedListNode(list, [](ScriptPackedText& text, const CountryValue& e) {
    TagEquals(text, e.country);
    text.Int(e.value);
  });
}

ScriptNode* CountryRatiosNode(const std::vector<CountryRatio>& list) {
  return KeyedListNode(list, [](ScriptPackedText& text, const CountryRatio& e) {
    TagEquals(text, e.country);
    text.Float(e.ratio);
  });
}

ScriptNode* TagsNode(const std::vector<uint32_t>& list, const std::vector<std::string>* names) {
  auto* block = new ScriptBlockNode;
  size_t named = 0;
  for (uint32_t country : list) {
    if (country == 0 && names && named < names->size())
      block->AddChild(new ScriptKeywordNode((*names)[named++].c_str()));
    else
      block->AddChild(new ScriptIdNode(TypedId(3, country)));
  }
  return block;
}

ScriptNode* IntsNode(const std::vector<int32_t>& list) { return new ScriptIntListNode(list); }

ScriptNode* IdsNode(const std::vector<TypedId>& list) {
  std::vector<int32_t> numbers;
  // The ids are copied as signed numbers because the list node takes int32_t; their types are lost
  // here.
  for (const TypedId& id : list) numbers.push_back(static_cast<int32_t>(id.id));
  return new ScriptIntListNode(std::move(numbers));
}

}  // namespace prefs
