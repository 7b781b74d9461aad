/*
 * Reads the admiral block key by key into its fields and writes the same fields back in a fixed
 * order. Read hands nested lists to helpers that carry on from the same reader, so a helper has to
 * use up its list's closing brace. WriteTo serves both sinks, and the sink's type picks the
 * overload of AddAreaNames.
 */
#include "country/AdmiralPrefs.h"

#include <algorithm>

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "world/Geography.h"

using namespace prefs;

namespace {

// { name "name" ... } of sea areas: names that are no area are dropped.
void ReadAreaNames(ScriptReader& reader, std::vector<int32_t>& list) {
  // A repeated list key replaces the earlier names instead of adding to them.
  list.clear();
  for (;;) {
    // Looks before taking, so the end token stays in the file for the enclosing block to meet as
    // well.
    const uint32_t next = reader.file->Peek().id;
    if (next == TOK_END) return;
    reader.file->Next();
    if (next == TOK_CLOSE_BRACE) return;
    // Index 0 means no such area, so an unknown name is skipped and the rest of the list still
    // counts.
    if (const int32_t area = FindAreaIndex(reader.file->current.text)) list.push_back(area);
  }
}

// key = { "name" ... } of the sea areas.
void AddAreaNames(ScriptChildSink* block, uint32_t key, const std::vector<int32_t>& areas) {
  auto* names = new ScriptBlockNode;
  for (int32_t area : areas) names->AddChild(new ScriptStringNode(GetAreaName(area)));
  Add(block, key, names);
}
void AddAreaNames(WrittenValues* block, uint32_t key, const std::vector<int32_t>& areas) {
  block->Call(kWrittenAreaNames, key);
  // The count goes in ahead of the names, which marks where this list ends in the row of values.
  block->Put(areas.size());
  for (int32_t area : areas) block->PutText(GetAreaName(area));
}

}  // namespace

bool AdmiralPrefs::IgnoresArea(int32_t area) const { return std::find(ignore.begin(), ignore.end(), area) != ignore.end(); }

int32_t AdmiralPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    switch (reader.key.id) {
      // A list key whose value opens no block leaves the old list as it was, without a report.
      case KW_target: if (OpensBlock(value)) ReadProvinceTargets(reader, target); return;
      case KW_min_org: min_org = Float(value); return;
      case KW_min_dmg: min_dmg = Float(value); return;
      case KW_return_org: return_org = Float(value); return;
      case KW_return_dmg: return_dmg = Float(value); return;
      // The number is read as a float and cut toward zero, so 2.9 gives 2.
      case KW_min_core_attack_fleets: min_core_attack_fleets = static_cast<int32_t>(Float(value)); return;
      case KW_num_attack_fleets: num_attack_fleets = static_cast<int32_t>(Float(value)); return;
      case KW_core: if (OpensBlock(value)) ReadProvinceIds(reader, core); return;
      case KW_base: if (OpensBlock(value)) ReadProvinceIds(reader, base); return;
      case KW_ignore: if (OpensBlock(value)) ReadAreaNames(reader, ignore); return;
      default: reader.ReportParseError("ai-prefs : Unexpected field");
    }
  });
}

template <class Sink>
void AdmiralPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  AddProvinceTargets(block, KW_target, target);
  AddInts(block, KW_core, core);
  AddInts(block, KW_base, base);
  AddAreaNames(block, KW_ignore, ignore);
  AddFloat(block, KW_min_org, min_org);
  AddFloat(block, KW_min_dmg, min_dmg);
  AddFloat(block, KW_return_org, return_org);
  AddFloat(block, KW_return_dmg, return_dmg);
  AddFloat(block, KW_min_core_attack_fleets, static_cast<float>(min_core_attack_fleets));
  // Left out at 0, which is also what a new block starts with, so reading the text into a new
  // block gives 0 again.
  if (num_attack_fleets != 0) AddFloat(block, KW_num_attack_fleets, static_cast<float>(num_attack_fleets));
}

void AdmiralPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void AdmiralPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
