#pragma once
// The base of the computer opponent's preference blocks, the entries their lists hold and
// the reading and writing every block shares.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ScriptBlockStream.h"
#include "core/TypedId.h"

class NamedCounterDictionary;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptNode;
class ScriptReader;
struct Token;

// An owning pointer whose copy copies what it points to: a record that owns records of its
// own is copied as a whole.
template <class T>
class ClonedPtr : public std::unique_ptr<T> {
 public:
  ClonedPtr() = default;
  ClonedPtr(std::unique_ptr<T> owned) : std::unique_ptr<T>(std::move(owned)) {}
  ClonedPtr(const ClonedPtr& other) : std::unique_ptr<T>(other ? std::make_unique<T>(*other) : nullptr) {}
  ClonedPtr(ClonedPtr&&) noexcept = default;
  ClonedPtr& operator=(const ClonedPtr& other) {
    if (this != &other) this->reset(other ? new T(*other) : nullptr);
    return *this;
  }
  ClonedPtr& operator=(ClonedPtr&&) noexcept = default;
  ClonedPtr& operator=(std::unique_ptr<T> owned) {
    std::unique_ptr<T>::operator=(std::move(owned));
    return *this;
  }
};

class PrefsBlock {
 public:
  virtual ~PrefsBlock() = default;
  // The record's assignments, added to its block.
  virtual void WriteRecord(ScriptChildSink& record) const = 0;
  // What WriteRecord writes, as bytes. A record makes both from one writer, a template over
  // the sink, so the bytes change whenever the text would.
  virtual void WriteValues(WrittenValues& values) const = 0;
  // A new block node with the record's assignments; the caller holds it.
  ScriptBlockNode* ToScriptNode() const;
};

// A country with a weight, as the country-keyed lists hold it.
struct CountryValue {
  uint32_t country = 0;
  int32_t value = 0;
};

// A country with a ratio.
struct CountryRatio {
  uint32_t country = 0;
  float ratio = 0.0f;
};

// A province with a weight.
struct ProvinceTarget {
  int32_t province = 0;
  int32_t value = 0;
};

// A province with a factor.
struct ProvinceRatio {
  int32_t province = 0;
  float value = 0.0f;
};

namespace prefs {

// The kinds of the lists' calls in a record's written values.
enum WrittenKind : uint32_t {
  kWrittenYesNo = WrittenValues::kFirstOther,
  kWrittenProvinceTargets,
  kWrittenProvinceRatios,
  kWrittenCountryValues,
  kWrittenCountryRatios,
  kWrittenTags,
  kWrittenInts,
  kWrittenIds,
  kWrittenFlags,
  kWrittenAreaNames,
  kWrittenNumberedInts,
  kWrittenName,
};

inline constexpr int32_t kLastProvinceId = 2607;
inline bool IsProvinceId(int32_t id) { return id >= 1 && id <= kLastProvinceId; }

// A key with the field of a record it sets.
template <class Record, class Value>
struct FieldKey {
  uint32_t key;
  Value Record::*field;
};
// The field the key sets in the record; null when no entry has the key.
template <class Record, class Value, size_t N>
Value* FieldOf(Record& record, const FieldKey<Record, Value> (&keys)[N], uint32_t key) {
  for (const auto& k : keys)
    if (k.key == key) return &(record.*k.field);
  return nullptr;
}

// Values of an assignment: yes only for the keyword, numbers as the program parses them.
bool YesNo(const Token& value);
float Float(const Token& value);
int32_t Int(const Token& value);
bool OpensBlock(const Token& value);

// The first entry's value for the key; 0 when none has it.
int32_t FirstValue(const std::vector<CountryValue>& list, uint32_t country);

// Readers of the nested lists, each started after the list's opening brace and ending at
// its closing brace (consumed) or at the end of input.
// { province = value ... }: provinces outside 1..2607 dropped.
void ReadProvinceTargets(ScriptReader& reader, std::vector<ProvinceTarget>& list);
// { TAG = value ... }: unknown tags dropped.
void ReadCountryValues(ScriptReader& reader, std::vector<CountryValue>& list);
// { TAG = number ... }: unknown tags dropped.
void ReadCountryRatios(ScriptReader& reader, std::vector<CountryRatio>& list);
// { TAG TAG ... }: unknown tags dropped.
void ReadTags(ScriptReader& reader, std::vector<uint32_t>& list);
// { n n ... }.
void ReadInts(ScriptReader& reader, std::vector<int32_t>& list);
// { n n ... } of province ids: ids outside 1..2607 dropped.
void ReadProvinceIds(ScriptReader& reader, std::vector<int32_t>& list);
// The same, added after what the list holds; a list never holds more than one entry per
// province id on the map, for a file read again every year adds its entries again.
void AppendProvinceIds(ScriptReader& reader, std::vector<int32_t>& list);
// { province = number ... }: provinces outside 1..2607 dropped.
void ReadProvinceRatios(ScriptReader& reader, std::vector<ProvinceRatio>& list);
// { n n ... } of ids of one type.
void ReadIds(ScriptReader& reader, uint16_t type, std::vector<TypedId>& list);

// Writers: the assignment key = value appended to the block. Each one taking a
// ScriptChildSink has a twin taking WrittenValues, for the records' writers, which are
// templates over the two.
void AddFloat(ScriptBlockNode* block, uint32_t key, float value);
void AddInt(ScriptBlockNode* block, uint32_t key, int32_t value);
void AddYesNo(ScriptBlockNode* block, uint32_t key, bool value);
void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value);
// The same into a block that may go straight to the file.
void AddFloat(ScriptChildSink* block, uint32_t key, float value);
void AddInt(ScriptChildSink* block, uint32_t key, int32_t value);
void AddYesNo(ScriptChildSink* block, uint32_t key, bool value);
void Add(ScriptChildSink* block, uint32_t key, ScriptNode* value);
// key = { the record's assignments }.
void AddRecord(ScriptChildSink* block, uint32_t key, const PrefsBlock& record);
inline void AddFloat(WrittenValues* block, uint32_t key, float value) { block->AddFloat(key, value); }
inline void AddInt(WrittenValues* block, uint32_t key, int32_t value) { block->AddInt(key, value); }
inline void AddYesNo(WrittenValues* block, uint32_t key, bool value) {
  block->Call(kWrittenYesNo, key);
  block->Put(value);
}
void AddRecord(WrittenValues* block, uint32_t key, const PrefsBlock& record);
// key = the list, as the nodes below write it.
void AddProvinceTargets(ScriptChildSink* block, uint32_t key, const std::vector<ProvinceTarget>& list);
void AddProvinceTargets(WrittenValues* block, uint32_t key, const std::vector<ProvinceTarget>& list);
void AddProvinceRatios(ScriptChildSink* block, uint32_t key, const std::vector<ProvinceRatio>& list);
void AddProvinceRatios(WrittenValues* block, uint32_t key, const std::vector<ProvinceRatio>& list);
void AddCountryValues(ScriptChildSink* block, uint32_t key, const std::vector<CountryValue>& list);
void AddCountryValues(WrittenValues* block, uint32_t key, const std::vector<CountryValue>& list);
void AddCountryRatios(ScriptChildSink* block, uint32_t key, const std::vector<CountryRatio>& list);
void AddCountryRatios(WrittenValues* block, uint32_t key, const std::vector<CountryRatio>& list);
// names: the names of the entries at 0 in order, written in their place where given (a
// country without one is written by its tag).
void AddTags(ScriptChildSink* block, uint32_t key, const std::vector<uint32_t>& list,
             const std::vector<std::string>* names = nullptr);
void AddTags(WrittenValues* block, uint32_t key, const std::vector<uint32_t>& list,
             const std::vector<std::string>* names = nullptr);
void AddInts(ScriptChildSink* block, uint32_t key, const std::vector<int32_t>& list);
void AddInts(WrittenValues* block, uint32_t key, const std::vector<int32_t>& list);
void AddIds(ScriptChildSink* block, uint32_t key, const std::vector<TypedId>& list);
void AddIds(WrittenValues* block, uint32_t key, const std::vector<TypedId>& list);
// key = { name = value ... } of the flags that have a name.
void AddFlags(ScriptChildSink* block, uint32_t key, const NamedCounterDictionary& flags);
void AddFlags(WrittenValues* block, uint32_t key, const NamedCounterDictionary& flags);
ScriptNode* ProvinceTargetsNode(const std::vector<ProvinceTarget>& list);
ScriptNode* ProvinceRatiosNode(const std::vector<ProvinceRatio>& list);
ScriptNode* CountryValuesNode(const std::vector<CountryValue>& list);
ScriptNode* CountryRatiosNode(const std::vector<CountryRatio>& list);
ScriptNode* TagsNode(const std::vector<uint32_t>& list, const std::vector<std::string>* names = nullptr);
ScriptNode* IntsNode(const std::vector<int32_t>& list);
ScriptNode* IdsNode(const std::vector<TypedId>& list);

}  // namespace prefs
