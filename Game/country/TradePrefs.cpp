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

constexpr uint32_t kResourceKeys[6] = {KW_oil, KW_energy, KW_metal, KW_rare_materials, KW_money, KW_supplies};

bool IsNoPrice(float value) {
  const float none = -1.0f;
  return std::memcmp(&value, &none, sizeof value) == 0;
}

template <class T>
bool Holds(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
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

void TradePrefs::WriteRecord(ScriptChildSink& record) const {
  ScriptChildSink* block = &record;
  if (!embargo.empty()) Add(block, KW_embargo, TagsNode(embargo));
  if (!favored.empty()) Add(block, KW_favored, CountryValuesNode(favored));
  AddFloat(block, KW_cancel_deal_threshold, cancel_deal_threshold);
  // Written in the order oil, energy, metal, rare materials, money, supplies.
  for (int i = 0; i < 6; ++i)
    if (!IsNoPrice(values[i])) AddFloat(block, kResourceKeys[i], values[i]);
}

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
        prioritized.clear();
        reader.ReadBlock(CutBlock::Keep, [&] { prioritized.emplace_back(TextToInt(reader.key.text), Int(reader.value)); });
        return;
      default: reader.ReportParseError("ai-tech-sharing-prefs : Unexpected field");
    }
  });
}

void TechSharingPrefs::WriteRecord(ScriptChildSink& record) const {
  ScriptChildSink* block = &record;
  if (!embargo.empty()) Add(block, KW_embargo, TagsNode(embargo));
  if (!favored.empty()) Add(block, KW_favored, CountryValuesNode(favored));
  if (!prioritized.empty()) {
    auto* list = new ScriptBlockNode;
    char key[16];
    for (const auto& [number, value] : prioritized) {
      std::snprintf(key, sizeof key, "%d", number);
      list->AddChild(new ScriptAssignmentNode(new ScriptKeywordNode(key), new ScriptIntNode(value)));
    }
    Add(block, KW_prioritized, list);
  }
  if (!never.empty()) Add(block, KW_not, IntsNode(never));
}
