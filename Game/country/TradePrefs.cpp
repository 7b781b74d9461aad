/*
 * Reads and writes the trade and technology-sharing blocks by script keyword. Reading goes key by
 * key: a list is filled when its value opens a block, and an unknown key is reported as a parse
 * error. Writing runs through one template per class that takes either a script sink or a value
 * recorder, so both outputs hold the same fields in the same order. Empty lists and unset prices
 * are left out.
 */
#include "country/TradePrefs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"

using namespace prefs;

namespace {

// Entry i names values[i] in both Read and WriteTo, so this order must match the array's.
constexpr uint32_t kResourceKeys[6] = {KW_oil, KW_energy, KW_metal, KW_rare_materials, KW_money, KW_supplies};

// Compares the bits, so just the exact default -1.0f counts as unset; a price of -2.0f is still
// written.
bool IsNoPrice(float value) {
  const float none = -1.0f;
  return std::memcmp(&value, &none, sizeof value) == 0;
}

template <class T>
bool Holds(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// key = { number = value ... }.
void AddNumberedInts(ScriptChildSink* block, uint32_t key,
                     const std::vector<std::pair<int32_t, int32_t>>& list) {
  auto* entries = new ScriptBlockNode;
  // Room for the longest number: "-2147483648" needs 12 bytes with its terminator.
  char name[16];
  for (const auto& [number, value] : list) {
    std::snprintf(name, sizeof name, "%d", number);
    entries->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode(name), new ScriptIntNode(value)));
  }
  Add(block, key, entries);
}
// Same parameters as the node version, so the sink's type picks the overload in WriteTo. The list
// goes out flat behind its size: {5 = 2, 9 = 1} is put as 2, 5, 2, 9, 1.
void AddNumberedInts(WrittenValues* block, uint32_t key,
                     const std::vector<std::pair<int32_t, int32_t>>& list) {
  block->Call(kWrittenNumberedInts, key);
  block->Put(list.size());
  for (const auto& [number, value] : list) {
    block->Put(number);
    block->Put(value);
  }
}

}  // namespace

bool TradePrefs::IsEmbargoed(uint32_t country) const { return Holds(embargo, country); }

int32_t TradePrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    for (int i = 0; i < 6; ++i)
      if (key == kResourceKeys[i]) {
        values[i] = Float(value);
        // Leaves the callback for this key; ReadBlock goes on with the next one.
        return;
      }
    switch (key) {
      case KW_cancel_deal_threshold: cancel_deal_threshold = Float(value); return;
      case KW_favored: if (OpensBlock(value)) ReadCountryValues(reader, favored); return;
      case KW_embargo: if (OpensBlock(value)) ReadTags(reader, embargo); return;
      default: reader.ReportParseError("ai-prefs : Unexpected field");
    }
  });
}

template <class Sink>
void TradePrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  if (!embargo.empty()) AddTags(block, KW_embargo, embargo);
  if (!favored.empty()) AddCountryValues(block, KW_favored, favored);
  // Written even at its default of 4.
  AddFloat(block, KW_cancel_deal_threshold, cancel_deal_threshold);
  // Written in the order oil, energy, metal, rare materials, money, supplies.
  for (int i = 0; i < 6; ++i)
    if (!IsNoPrice(values[i])) AddFloat(block, kResourceKeys[i], values[i]);
}

void TradePrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void TradePrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }

// The first entry wins if a number is listed twice; 0 means not listed, the same answer as a
// listed weight of 0.
int32_t TechSharingPrefs::GetPrioritized(int32_t technology) const {
  for (const auto& [number, value] : prioritized)
    if (number == technology) return value;
  return 0;
}
bool TechSharingPrefs::IsEmbargoed(uint32_t country) const { return Holds(embargo, country); }
bool TechSharingPrefs::IsNeverShared(int32_t technology) const { return Holds(never, technology); }

int32_t TechSharingPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_favored: if (OpensBlock(value)) ReadCountryValues(reader, favored); return;
      case KW_embargo: if (OpensBlock(value)) ReadTags(reader, embargo); return;
      case KW_not: if (OpensBlock(value)) ReadInts(reader, never); return;
      case KW_prioritized:
        if (!OpensBlock(value)) return;
        // A later block replaces an earlier one. The inner ReadBlock uses the same reader, so key
        // and value in its callback are those of the inner pair.
        prioritized.clear();
        reader.ReadBlock(CutBlock::Keep, [&] { prioritized.emplace_back(TextToInt(reader.key.text), Int(reader.value)); });
        return;
      default: reader.ReportParseError("ai-tech-sharing-prefs : Unexpected field");
    }
  });
}

template <class Sink>
void TechSharingPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  if (!embargo.empty()) AddTags(block, KW_embargo, embargo);
  if (!favored.empty()) AddCountryValues(block, KW_favored, favored);
  if (!prioritized.empty()) AddNumberedInts(block, KW_prioritized, prioritized);
  if (!never.empty()) AddInts(block, KW_not, never);
}

void TechSharingPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void TechSharingPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
